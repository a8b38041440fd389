#pragma once

#include "support/fake_printer_system.h"

#include <QString>

#include <memory>
#include <vector>

namespace editor {
class EditorWindow;
}

namespace platform {
class RichTextBox;
}

namespace testsupport {

class ScriptedCommonDialog;

// An editor window whose dialogs are answered by a script, with printers of the test's own.
struct ScriptedEditor
{
    explicit ScriptedEditor(std::vector<platform::PrinterDescription> printerList
                            = FakePrinterSystem::twoPrinters());
    ~ScriptedEditor();

    platform::RichTextBox &text1() const;
    // Triggers the menu command of that name, as a click on its item does.
    void choose(const QString &action) const;

    FakePrinterSystem *printers = nullptr;
    ScriptedCommonDialog *dialog = nullptr;
    std::unique_ptr<editor::EditorWindow> window;
};

} // namespace testsupport
