#pragma once

#include "platform/printing/printer_system.h"

#include "base/result.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Option values of Flags, as the window system defines them for each dialog.
namespace dialog_flags {
inline constexpr int ScreenFonts = 0x1;     // font dialog: list the screen fonts
inline constexpr int RgbInit = 0x1;         // colour dialog: start from Color
inline constexpr int PreventFullOpen = 0x4; // colour dialog: no custom-colour part
inline constexpr int PrintSetup = 0x40;     // printer dialog: the print-setup dialog
} // namespace dialog_flags

// How a dialog ended. A Cancel is an answer, or, while CancelError is on, a failure numbered
// CancelErrorNumber, so that a caller who asked for it meets it as an error. A failure with
// another number is the dialog failing, for instance a print setup with no printer.
enum class DialogAnswer { Confirmed, Cancelled };
using DialogResult = base::Result<DialogAnswer>;
inline constexpr int CancelErrorNumber = 32755;

// The editor window's one common-dialog component (CommonDialog1): the open, save, print-setup,
// font and colour dialogs. Its properties carry over from one use to the next, so each dialog
// opens on what the previous one left. Subclasses only put the dialogs on the screen: the real one
// shows Qt dialogs, the scripted one of the tests answers from a list.
class CommonDialog
{
public:
    explicit CommonDialog(std::unique_ptr<PrinterSystem> printers);
    virtual ~CommonDialog();
    CommonDialog(const CommonDialog &) = delete;
    CommonDialog &operator=(const CommonDialog &) = delete;

    // Each shows its dialog modally and answers how the user ended it.
    DialogResult ShowOpen();
    DialogResult ShowSave();
    // Fails as well when no printer is installed, or when the confirmed printer cannot be made
    // the default one; in the second case the confirmed set-up is kept all the same.
    DialogResult ShowPrinter();
    DialogResult ShowFont();
    DialogResult ShowColor();

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // Description and pattern pairs, every part joined by "|"; patterns within one part by ";".
    QString Filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString &extension) { m_defaultExt = extension; }
    // 1-based position in the filter list.
    int FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    int Flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }
    bool PrinterDefault() const { return m_printerDefault; }
    void setPrinterDefault(bool on) { m_printerDefault = on; }
    PrintSetup printSetup() const { return m_printSetup; }
    QString FontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    float FontSize() const { return m_fontSize; }
    void setFontSize(float points) { m_fontSize = points; }
    // Colour reference: red in the lowest byte, green in the second, blue in the third.
    quint32 Color() const { return m_color; }
    void setColor(quint32 colorReference) { m_color = colorReference; }

protected:
    enum class FileDialogKind { Open, Save };

    struct FileChoice
    {
        QString fileName;
        int filterIndex = 1;
    };

    struct FontChoice
    {
        QString name;
        float size = 0;
    };

    // Each puts one dialog on the screen, opening on the component's current properties, and
    // returns what the user confirmed, or std::nullopt for Cancel.
    virtual std::optional<FileChoice> askForFile(FileDialogKind kind) = 0;
    virtual std::optional<PrintSetup>
    askForPrintSetup(const std::vector<PrinterDescription> &printers) = 0;
    virtual std::optional<FontChoice> askForFont() = 0;
    virtual std::optional<quint32> askForColor() = 0;

private:
    DialogResult showFileDialog(FileDialogKind kind);
    DialogResult cancelled() const;

    std::unique_ptr<PrinterSystem> m_printers;
    QString m_fileName;
    QString m_filter;
    QString m_defaultExt;
    int m_filterIndex = 1;
    int m_flags = 0;
    bool m_cancelError = false;
    bool m_printerDefault = true;
    PrintSetup m_printSetup;
    QString m_fontName;
    float m_fontSize = 0;
    quint32 m_color = 0;
};

// For the commands that end on Cancel without asking for the error, from a dialog that fails in no
// other way: whatever CancelError an earlier command left on, Cancel is false.
[[nodiscard]] bool confirmed(const DialogResult &answer);

} // namespace platform
