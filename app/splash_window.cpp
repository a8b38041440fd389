/*
 * Builds a frameless start-up window from positions in twips, converted to pixels at the window's
 * dpi, and leaves it for the editor. The constructor puts the logo and labels inside one frame and
 * starts the timer. The timer, a typed key and a click on the frame all end in handOver, where
 * m_handedOver lets only the first through. The window deletes itself on closing, so it has to be
 * made with new.
 */
#include "app/splash_window.h"

#include "app/app_version.h"
#include "base/program_name.h"
#include "platform/control/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace app {

namespace {

// At 1440 twips to the inch, 7440 by 3915 twips come to 496 by 261 pixels at 96 dpi.
constexpr int ClientWidthTwips = 7440;
constexpr int ClientHeightTwips = 3915;
constexpr int HandOverIntervalMs = 2000;
constexpr int PlatformLabelWidthTwips = 2610;

QFont arial(double points, bool bold)
{
    QFont font("Arial");
    // setPointSize takes whole points only and would lose sizes such as 8.25 and 32.25.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

SplashWindow::SplashWindow(std::function<void()> showEditor, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_showEditor(std::move(showEditor))
{
    setObjectName("form1");
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const auto px = [dpiX](int twips) {
        return platform::twipsToPixels(twips, dpiX);
    };
    const auto py = [dpiY](int twips) {
        return platform::twipsToPixels(twips, dpiY);
    };
    setFixedSize(px(ClientWidthTwips), py(ClientHeightTwips));

    // A thin drawn border stands in for the fixed dialog border a frameless window lacks.
    auto *border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    // rect() is read once, so the fixed size has to be set before this; the border does not follow
    // a later resize.
    border->setGeometry(rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_frame = new QFrame(this);
    m_frame->setObjectName("Frame1");
    m_frame->setGeometry(px(120), py(60), px(7200), py(3675));
    // A plain QFrame has no click handling of its own, so this window watches its events in
    // eventFilter.
    m_frame->installEventFilter(this);

    auto *logo = new QLabel(m_frame);
    logo->setObjectName("imgLogo");
    logo->setGeometry(px(120), py(720), px(3615), py(2385));
    logo->setScaledContents(true);
    logo->setPixmap(QPixmap(":/assets/logo.bmp"));

    addLabel("lblCompanyProduct", "Ostrel Software", 4035, 825, arial(18, true));
    QLabel *productName = addLabel("lblProductName", QString(), 3840, 1260, arial(32.25, true));
    QLabel *platformLabel
        = addLabel("lblPlatform", "Windows Version", 4230, 2160, arial(15.75, true));
    platformLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    platformLabel->resize(px(PlatformLabelWidthTwips), platformLabel->height());
    QLabel *version = addLabel("lblVersion", QString(), 6525, 2520, arial(12, true));
    version->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QLabel *copyright
        = addLabel("lblCopyright", "Copyright © 2026", 4560, 2820, arial(8.25, false));
    copyright->setFixedSize(px(1575), py(255));
    QLabel *company = addLabel("lblCompany", "Ostrel Software", 4560, 3030, arial(8.25, false));
    company->setFixedSize(px(1695), py(255));
    QLabel *web = addLabel("Label1", "ostrel-edit.example", 4560, 3240, font());
    web->setFixedSize(px(1815), py(255));

    version->setText(
        QString("Version %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    // The version grows to the left, so that it ends where the platform line ends.
    version->adjustSize();
    // This replaces the x given to addLabel; only the y is kept. right() is x + width - 1, hence
    // the + 1. At 96 dpi the platform line starts at 282 and is 174 wide, so right() is 455 and a
    // version 90 pixels wide moves to 366.
    version->move(platformLabel->geometry().right() + 1 - version->width(), version->y());
    productName->setText(base::ProgramName);
    productName->adjustSize();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // A repeating timer, which handOver has to stop. It cannot tick before the event loop runs.
    m_timer = new QTimer(this);
    m_timer->setObjectName("Timer1");
    m_timer->setInterval(HandOverIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::handOver);
    m_timer->start();
}

QLabel *SplashWindow::addLabel(
    const char *name, const QString &text, int xTwips, int yTwips, const QFont &font)
{
    // The frame is the parent, so it owns the label and the position counts from the frame's
    // corner, not the window's. m_frame must exist before the first call.
    auto *label = new QLabel(text, m_frame);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->move(platform::twipsToPixels(xTwips, logicalDpiX()),
                platform::twipsToPixels(yTwips, logicalDpiY()));
    label->adjustSize();
    return label;
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    // Only keys that type a character count; arrows, function keys and modifiers alone do not.
    if (!event->text().isEmpty()) {
        handOver();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A label ignores the release, so Qt passes it on to the frame with the position in frame
    // coordinates; hence the childAt test below. The release also goes to the widget that was
    // pressed, even when the pointer has left it, hence the contains test.
    if (watched == m_frame && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        // A click counts on the bare frame only, not on the logo or a label inside it.
        if (mouse->button() == Qt::LeftButton && m_frame->rect().contains(at)
            && !m_frame->childAt(at)) {
            handOver();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::handOver()
{
    if (m_handedOver)
        return;
    // Set before the callback, so that a key or click handled while the callback runs cannot open
    // the editor a second time.
    m_handedOver = true;
    m_timer->stop();
    m_showEditor();
    close();
}

} // namespace app
