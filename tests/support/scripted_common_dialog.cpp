/*
 * Answers dialogs from a queue: the confirm methods and cancelNext() append to it, and the askFor
 * overrides go through next(), which logs the component's properties and takes one answer off the
 * front. An answer of the wrong type is used up as well, so one mismatch does not hold back the
 * answers behind it.
 */
#include "support/scripted_common_dialog.h"

#include <QTest>

namespace testsupport {

ScriptedCommonDialog::ScriptedCommonDialog(std::unique_ptr<platform::PrinterSystem> printers)
    : CommonDialog(std::move(printers))
{}

void ScriptedCommonDialog::confirmFile(const QString &path, int filterIndex)
{
    m_answers.push_back(FileChoice{path, filterIndex});
}

void ScriptedCommonDialog::confirmPrintSetup(const platform::PrintSetup &setup)
{
    m_answers.push_back(setup);
}

void ScriptedCommonDialog::confirmFont(const QString &name, float size)
{
    m_answers.push_back(FontChoice{name, size});
}

void ScriptedCommonDialog::confirmColor(quint32 colorReference)
{
    m_answers.push_back(colorReference);
}

void ScriptedCommonDialog::cancelNext()
{
    m_answers.push_back(Cancel{});
}

template<typename T>
std::optional<T> ScriptedCommonDialog::next(Kind kind)
{
    // Logged before the answer is looked at, so a dialog that is cancelled or fails the test still
    // has its entry. The values follow the member order of Shown.
    m_shown.push_back({kind,
                       Flags(),
                       CancelError(),
                       FileName(),
                       FilterIndex(),
                       printSetup(),
                       FontName(),
                       FontSize(),
                       Color()});
    if (m_answers.empty()) {
        // qFail() records the failure but does not leave this function, so the return has to
        // follow.
        QTest::qFail("a dialog was shown with no answer scripted for it", __FILE__, __LINE__);
        return std::nullopt;
    }
    // A copy, because pop_front() destroys the element and get_if() below points into the answer.
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    if (std::holds_alternative<Cancel>(answer))
        return std::nullopt;
    if (const T *value = std::get_if<T>(&answer))
        return *value;
    QTest::qFail("a dialog was shown where the script answers another kind", __FILE__, __LINE__);
    return std::nullopt;
}

std::optional<platform::CommonDialog::FileChoice>
ScriptedCommonDialog::askForFile(FileDialogKind kind)
{
    // Both file dialogs take a FileChoice, so a script cannot tell them apart; the logged kind
    // does.
    return next<FileChoice>(kind == FileDialogKind::Open ? Kind::Open : Kind::Save);
}

std::optional<platform::PrintSetup>
ScriptedCommonDialog::askForPrintSetup(const std::vector<platform::PrinterDescription> &)
{
    return next<platform::PrintSetup>(Kind::Printer);
}

std::optional<platform::CommonDialog::FontChoice> ScriptedCommonDialog::askForFont()
{
    return next<FontChoice>(Kind::Font);
}

std::optional<quint32> ScriptedCommonDialog::askForColor()
{
    return next<quint32>(Kind::Color);
}

} // namespace testsupport
