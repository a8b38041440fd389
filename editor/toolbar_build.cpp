/*
 * Turns the rows of toolbarTable() into pictures and buttons. The image list is filled in table
 * order and handed over before any button is added, while the buttons follow in order of position.
 * A row's key names both its picture and its button, which ties the two together.
 */
#include "editor/toolbar_build.h"

#include "editor/toolbar_table.h"

#include "platform/toolbar/image_list.h"
#include "platform/toolbar/toolbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>

namespace editor {

namespace {

QImage toolbarPicture(const QStringList &directories, const QString &fileName)
{
    for (const QString &directory : directories) {
        const QImage picture = platform::loadBitmap(directory + u'/' + fileName);
        // A null picture means this directory gave no usable bitmap, so the search moves on.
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
    const std::vector<ToolbarRow> &table = toolbarTable();
    for (const ToolbarRow &row : table)
        imageList1.add(row.key, toolbarPicture(directories, row.pictureFile));
    // The toolbar takes a copy, so every picture has to be in the list by now.
    toolbar1.setImageList(imageList1);

    // Starts at 1, so a row with position 0, such as justify, adds a picture but no button.
    for (int position = 1; position <= toolbarButtonCount(); ++position) {
        const auto row
            = std::find_if(table.begin(), table.end(), [position](const ToolbarRow &each) {
                  return each.position == position;
              });
        // No row takes places 3, 7 and 10, so those become separators.
        if (row == table.end()) {
            toolbar1.addButton({}, platform::ButtonStyle::Separator);
            continue;
        }
        platform::ToolbarButton *button = toolbar1.addButton(row->key, row->style, row->key);
        button->setToolTipText(row->toolTip);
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
