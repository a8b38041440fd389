#pragma once

#include "platform/dialogs/common_dialog.h"
#include "support/fake_printer_system.h"

#include <deque>
#include <variant>
#include <vector>

namespace testsupport {

// The common-dialog component with its dialogs answered from a script instead of the screen. All
// that the component keeps between uses (file name, file type, cancel handling, default printer)
// is the real component's own.
class ScriptedCommonDialog : public platform::CommonDialog
{
public:
    enum class Kind { Open, Save, Printer, Font, Color };

    // What a dialog was opened on.
    struct Shown
    {
        Kind kind = Kind::Open;
        int flags = 0;
        bool cancelError = false;
        QString fileName;
        int filterIndex = 0;
        platform::PrintSetup printSetup;
        QString fontName;
        float fontSize = 0;
        quint32 color = 0;
    };

    explicit ScriptedCommonDialog(std::unique_ptr<platform::PrinterSystem> printers
                                  = std::make_unique<FakePrinterSystem>());

    // Answers for the next dialogs, in order. A dialog with no answer left, or of another kind than
    // its answer, fails the test and is cancelled.
    void confirmFile(const QString &path, int filterIndex);
    void confirmPrintSetup(const platform::PrintSetup &setup);
    void confirmFont(const QString &name, float size);
    void confirmColor(quint32 colorReference);
    void cancelNext();

    const std::vector<Shown> &shown() const { return m_shown; }
    bool allAnswersUsed() const { return m_answers.empty(); }

protected:
    std::optional<FileChoice> askForFile(FileDialogKind kind) override;
    std::optional<platform::PrintSetup>
    askForPrintSetup(const std::vector<platform::PrinterDescription> &printers) override;
    std::optional<FontChoice> askForFont() override;
    std::optional<quint32> askForColor() override;

private:
    struct Cancel
    {};
    using Answer = std::variant<Cancel, FileChoice, platform::PrintSetup, FontChoice, quint32>;

    // The next answer if it is a T; std::nullopt for Cancel or a missing or mismatched answer.
    template<typename T>
    std::optional<T> next(Kind kind);

    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
};

} // namespace testsupport
