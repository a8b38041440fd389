#include "editor/toolbar_build.h"

#include "platform/toolbar/image_list.h"
#include "platform/toolbar/toolbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace editor {

namespace {

struct PictureRow
{
    const char *fileName; // matched exactly, case included
    const char *key;
};

constexpr PictureRow PictureTable[] = {
    {"open.bmp", "open"},
    {"save.bmp", "save"},
    {"lft.bmp", "left"},
    {"rt.bmp", "right"},
    {"cnt.bmp", "center"},
    {"jst.bmp", "justify"},
    {"bld.bmp", "bold"},
    {"Itl.bmp", "italic"},
    {"prop.bmp", "customize"},
    {"redo.bmp", "restore"},
};

struct ButtonRow
{
    const char *key; // nullptr: a separator
    platform::ButtonStyle style;
    const char *toolTip;
};

constexpr ButtonRow ButtonTable[] = {
    {"open", platform::ButtonStyle::Default, "Open File"},
    {"save", platform::ButtonStyle::Default, "Save File"},
    {nullptr, platform::ButtonStyle::Separator, nullptr},
    {"left", platform::ButtonStyle::ButtonGroup, "Align Left"},
    {"center", platform::ButtonStyle::ButtonGroup, "Center"},
    {"right", platform::ButtonStyle::ButtonGroup, "Align Right"},
    {nullptr, platform::ButtonStyle::Separator, nullptr},
    {"bold", platform::ButtonStyle::Check, "Bold"},
    {"italic", platform::ButtonStyle::Check, "Italic"},
    {nullptr, platform::ButtonStyle::Separator, nullptr},
    {"customize", platform::ButtonStyle::Check, "Customize Toolbar"},
    {"restore", platform::ButtonStyle::Check, "Restore Toolbar"},
};

QImage toolbarPicture(const QStringList &directories, const QString &fileName)
{
    for (const QString &directory : directories) {
        const QImage picture = platform::loadBitmap(directory + u'/' + fileName);
        if (!picture.isNull())
            return picture;
    }
    return platform::loadBitmap(":/assets/" + fileName);
}

} // namespace

void buildToolbar(platform::Toolbar &toolbar1,
                  platform::ImageList &imageList1,
                  const QStringList &directories)
{
    for (const PictureRow &row : PictureTable)
        imageList1.add(row.key, toolbarPicture(directories, row.fileName));
    toolbar1.setImageList(imageList1);

    for (const ButtonRow &row : ButtonTable) {
        if (!row.key) {
            toolbar1.addButton({}, row.style);
            continue;
        }
        platform::ToolbarButton *button = toolbar1.addButton(row.key, row.style, row.key);
        button->setToolTipText(row.toolTip);
        button->setDescription(button->ToolTipText());
    }
    toolbar1.setAllowCustomize(false);
}

QStringList toolbarPictureDirectories()
{
    // Found from the executable, so an installation under any prefix finds its own pictures.
    return {QDir::currentPath(),
            QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/'
                            + OSTREL_DATA_DIR_FROM_EXECUTABLE)};
}

} // namespace editor
