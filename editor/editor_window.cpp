#include "editor/editor_window.h"

#include "base/program_name.h"
#include "editor/clip_slots.h"
#include "editor/document_recovery.h"
#include "editor/file_commands.h"
#include "editor/format_commands.h"
#include "editor/menu_table.h"
#include "editor/notice_line.h"
#include "editor/progress_line.h"
#include "editor/spell_command.h"
#include "editor/toolbar_build.h"
#include "editor/toolbar_click.h"
#include "editor/toolbar_selection.h"
#include "editor/window_layout.h"
#include "platform/dialogs/desktop_common_dialog.h"
#include "platform/toolbar/image_list.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/toolbar.h"
#include "platform/control/twips.h"
#include "text_services/open_find_replace.h"
#include "platform/window/window_property_watch.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace editor {

namespace {

constexpr int RestoredClientWidthTwips = 9870;
constexpr int RestoredClientHeightTwips = 9405;

QIcon applicationIcon()
{
    QIcon icon;
    icon.addFile(":/assets/ostrel-edit-32.bmp");
    for (int size : {64, 128, 256})
        icon.addFile(QString(":/assets/ostrel-edit-%1.png").arg(size));
    return icon;
}

} // namespace

EditorWindow::EditorWindow(QWidget *parent)
    : EditorWindow(nullptr, parent)
{}

EditorWindow::EditorWindow(std::unique_ptr<platform::CommonDialog> commonDialog, QWidget *parent)
    : QMainWindow(parent)
    , m_imageList1(std::make_unique<platform::ImageList>())
    , m_commonDialog1(std::move(commonDialog))
{
    if (!m_commonDialog1)
        m_commonDialog1 = std::make_unique<platform::DesktopCommonDialog>(this);
    setObjectName("Form2");
    setWindowTitle(base::ProgramName);
    setWindowIcon(applicationIcon());

    // text1 is placed by hand, not by a layout, so that its size is exactly what the resize
    // handling computes from the window's outer size. The toolbar stands above it, full width.
    m_client = new QWidget(this);
    setCentralWidget(m_client);
    m_toolbar1 = new platform::Toolbar(m_client);
    m_toolbar1->setObjectName("Toolbar1");
    m_text1 = new platform::RichTextBox(m_client);
    m_text1->setObjectName("text1");
    m_text1->installEventFilter(this);
    m_noticeLine = new NoticeLine(m_client);
    m_progressLine = new ProgressLine(m_client);
    // Direct: the work waits for the slot, and paints the window next.
    connect(m_text1,
            &platform::RichTextBox::workProgress,
            m_progressLine,
            &ProgressLine::showProgress,
            Qt::DirectConnection);
    connect(m_text1, &platform::RichTextBox::workEnded, m_progressLine, &QWidget::hide);
    connect(m_text1, &platform::RichTextBox::editRefused, m_noticeLine, [this] {
        m_noticeLine->showNotice(platform::SlicedLoad::stillLoading());
    });
    m_fileCommands = std::make_unique<FileCommands>(*m_text1, *m_commonDialog1, *this);
    m_recovery = std::make_unique<DocumentRecovery>(*m_text1, *m_commonDialog1, *m_noticeLine);
    m_formatCommands = std::make_unique<FormatCommands>(*m_text1, *m_commonDialog1, *m_toolbar1);
    connect(m_text1, &platform::RichTextBox::SelChange, this, [this] {
        followSelection(*m_toolbar1, *m_text1);
    });
    // Opened once the drop has ended, so that the file manager is not kept waiting on a message.
    connect(m_text1,
            &platform::RichTextBox::FilesDropped,
            this,
            &EditorWindow::openFiles,
            Qt::QueuedConnection);
    connect(m_toolbar1,
            &platform::Toolbar::ButtonClick,
            this,
            [this](platform::ToolbarButton *button) { toolbarButtonClick(*this, *button); });
    // Rows wrap and customizing adds or removes buttons: the text area starts below the last row.
    connect(m_toolbar1, &platform::Toolbar::Change, this, &EditorWindow::layoutTextArea);

    const std::vector<MenuRow> rows = menuTable();
    m_clipSlots = new ClipSlots(m_text1, buildMenuBar(menuBar(), *this, rows), this);
    for (const MenuRow &row : rows) {
        if (!row.shortcut.isEmpty())
            m_menuShortcuts.push_back(row.shortcut);
    }

    m_framePropertyWatch
        = std::make_unique<platform::WindowPropertyWatch>(this, [this] { queueLayoutPass(); });

    load();
    m_text1->setFocus();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::load()
{
    buildToolbar(*m_toolbar1, *m_imageList1, toolbarPictureDirectories());
    m_fileCommands->setUpDialogs();
    m_formatCommands->setUpFontDialog();
    m_text1->setRightMargin(m_text1->widthTwips());
    // The buttons show the caret's formatting from the start, not only after it first moves.
    followSelection(*m_toolbar1, *m_text1);
}

void EditorWindow::makeVisible()
{
    prepareToShow();
    showMaximized();
    activateWindow();
}

void EditorWindow::prepareToShow()
{
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const QSize restored(platform::twipsToPixels(RestoredClientWidthTwips, dpiX),
                         platform::twipsToPixels(RestoredClientHeightTwips, dpiY));
    resize(restored);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center()
             - QPoint(restored.width() / 2, restored.height() / 2));
    if (isVisible())
        return;
    // Made at the restored geometry, which the window manager keeps for the restored state.
    winId();
    ensurePolished();
    layoutTextArea();
}

void EditorWindow::afterFirstPaint(std::function<void()> work)
{
    if (m_painted) {
        work();
        return;
    }
    m_afterFirstPaint = std::move(work);
}

void EditorWindow::mnuNew()
{
    m_fileCommands->newDocument();
}

void EditorWindow::mnuopen()
{
    m_fileCommands->open();
}

void EditorWindow::mnusave()
{
    m_fileCommands->saveAs(std::nullopt);
}

void EditorWindow::saveAs(std::optional<platform::FileFormat> format)
{
    m_fileCommands->saveAs(format);
}

void EditorWindow::mnuprint()
{
    ChoosePrinter();
}

void EditorWindow::ChoosePrinter()
{
    m_fileCommands->choosePrinter();
}

void EditorWindow::openFiles(const QStringList &paths)
{
    m_fileCommands->openFiles(paths);
}

void EditorWindow::restoreUnsavedDocument()
{
    m_recovery->restore();
}

// Find and Replace open their dialog owned by the window, acting on its text.
void EditorWindow::mnufindit()
{
    text_services::Module1::OpenFindReplace(0, this, m_text1);
}

void EditorWindow::mnureplace()
{
    text_services::Module1::OpenFindReplace(1, this, m_text1);
}

void EditorWindow::mnuspell()
{
    editor::mnuspell(*m_text1);
}

void EditorWindow::ChooseFont()
{
    m_formatCommands->chooseFont();
}

void EditorWindow::ChangeFont()
{
    m_formatCommands->changeFont();
}

void EditorWindow::ChooseColor()
{
    m_formatCommands->chooseColor();
}

void EditorWindow::mnubold()
{
    m_formatCommands->bold();
}

void EditorWindow::mnuItalic()
{
    m_formatCommands->italic();
}

void EditorWindow::mnuUnderline()
{
    m_formatCommands->underline();
}

void EditorWindow::mnuLeft()
{
    m_formatCommands->alignLeft();
}

void EditorWindow::mnuCenter()
{
    m_formatCommands->alignCenter();
}

void EditorWindow::mnuRight()
{
    m_formatCommands->alignRight();
}

int EditorWindow::toolbarHeightTwips() const
{
    return platform::pixelsToTwips(m_toolbar1->height(), logicalDpiY());
}

void EditorWindow::layoutTextArea()
{
    m_toolbar1->setGeometry(0, 0, width(), m_toolbar1->heightForWidth(width()));
    m_text1->move(0, m_toolbar1->height());
    // QWidget keeps the frame it read at the last move or resize; the window handle asks the
    // window system for the frame as it now stands.
    const QSize outer
        = windowHandle() ? windowHandle()->frameGeometry().size() : frameGeometry().size();
    const TextAreaSize size = textAreaSize(platform::pixelsToTwips(outer.width(), logicalDpiX()),
                                           platform::pixelsToTwips(outer.height(), logicalDpiY()),
                                           toolbarHeightTwips());
    // A size the control refuses (a negative one, when the window is tiny) ends this pass quietly;
    // the next resize starts again from the height.
    if (!m_text1->setHeightTwips(size.heightTwips))
        return;
    if (!m_text1->setWidthTwips(size.widthTwips))
        return;
    m_text1->setRightMargin(m_text1->widthTwips());
    const QRect textArea
        = m_text1->viewport()->geometry().translated(m_text1->geometry().topLeft());
    m_noticeLine->placeOver(textArea);
    m_progressLine->placeOver(textArea);
}

// A window manager may resize the window before it has fitted its frame to the new state, so the
// outer size read during the resize can still carry the old frame. The new frame comes later, as a
// changed window property (the frame extents) or with the change of the window state; either lays
// the text area out again, once the event has been read.
void EditorWindow::queueLayoutPass()
{
    if (m_layoutPassQueued)
        return;
    m_layoutPassQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutPassQueued = false;
            layoutTextArea();
        },
        Qt::QueuedConnection);
}

void EditorWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutTextArea();
}

void EditorWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        queueLayoutPass();
}

void EditorWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (std::exchange(m_painted, true) || !m_afterFirstPaint)
        return;
    // Not inside the paint: the work may paint the window itself.
    QMetaObject::invokeMethod(this, std::exchange(m_afterFirstPaint, {}), Qt::QueuedConnection);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // The copy kept is of the whole document, not of one half-built.
    m_text1->cancelLoadThen([this] {
        m_recovery->finish();
        Q_EMIT closed();
    });
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The control claims some menu shortcuts for itself (Ctrl+C copies); the menu wins.
    if (watched == m_text1 && event->type() == QEvent::ShortcutOverride) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(keyEvent->keyCombination());
        if (std::find(m_menuShortcuts.begin(), m_menuShortcuts.end(), pressed)
            != m_menuShortcuts.end()) {
            event->ignore();
            return true;
        }
    }
    // Ctrl+Tab takes the keyboard to the toolbar, where Tab alone would insert a tab.
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Tab && keyEvent->modifiers() == Qt::ControlModifier) {
            m_toolbar1->focusFromKeyboard();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace editor
