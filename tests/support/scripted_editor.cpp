/*
 * Builds an editor window on fake printers and a scripted dialog, each moved into the next; raw
 * pointers are taken before the moves.
 */
#include "support/scripted_editor.h"

#include "editor/editor_window.h"
#include "support/scripted_common_dialog.h"

#include <QAction>

namespace testsupport {

ScriptedEditor::ScriptedEditor(std::vector<platform::PrinterDescription> printerList)
{
    auto fakePrinters = std::make_unique<FakePrinterSystem>(std::move(printerList));
    printers = fakePrinters.get();
    auto scripted = std::make_unique<ScriptedCommonDialog>(std::move(fakePrinters));
    dialog = scripted.get();
    window = std::make_unique<editor::EditorWindow>(std::move(scripted));
}

// Here EditorWindow is complete, as unique_ptr needs to delete it; the header only declares it.
ScriptedEditor::~ScriptedEditor() = default;

platform::RichTextBox &ScriptedEditor::text1() const
{
    return *window->text1();
}

void ScriptedEditor::choose(const QString &action) const
{
    window->findChild<QAction *>(action)->trigger();
}

} // namespace testsupport
