#include "platform/control/rich_text_staging.h"

#include "platform/control/selection_mime_data.h"
#include "rtf/reported_work.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <utility>

namespace platform {

namespace {

// About how many characters of markup or text the staging thread reads in a millisecond: 10 MiB
// of formatted paragraphs took 3.5 s to parse and copy.
constexpr double CharactersPerMs = 3000;
// Of a paste of markup, about the share that making the document takes: for 10 MiB of formatted
// paragraphs, 3.5 s of 5.4 s.
constexpr double MarkupShareOfPaste = 0.65;
// The estimate stops short of the end, which only the end of the work gives.
constexpr double MostEstimated = 0.95;

// What the staging thread makes the fragment of, and about how many characters of markup it reads.
struct RichSource
{
    std::function<QTextDocumentFragment(const QTextDocument &resources)> fragment;
    qsizetype characters = 0;
};

std::optional<RichSource> richSource(const QMimeData &source)
{
    if (source.formats().value(0) == "text/markdown") {
        const QString markdown = QString::fromUtf8(source.data("text/markdown"));
        return RichSource{[markdown](const QTextDocument &) {
                              return QTextDocumentFragment::fromMarkdown(markdown);
                          },
                          markdown.size()};
    }
    QString html;
    if (source.hasFormat("application/x-qrichtext"))
        html = "<meta name=\"qrichtext\" content=\"1\" />"
               + QString::fromUtf8(source.data("application/x-qrichtext"));
    else if (source.hasHtml())
        html = source.html();
    else
        return std::nullopt;
    return RichSource{[html](const QTextDocument &resources) {
                          return QTextDocumentFragment::fromHtml(html, &resources);
                      },
                      html.size()};
}

// What Qt's parse on the staging thread asks of the resources, asked of them on the thread they
// belong to: the control's document decodes and keeps a picture it is asked for, and the window's
// thread paints it meanwhile. The thread waits for the answer, which answerAsked() gives. The
// parse also reads the default style sheet and the media of the document it is given.
class AnsweredResources : public QTextDocument
{
public:
    explicit AnsweredResources(const QTextDocument &resources)
        : m_resources(resources)
    {
        setDefaultStyleSheet(resources.defaultStyleSheet());
        setMetaInformation(CssMedia, resources.metaInformation(CssMedia));
        setDefaultFont(resources.defaultFont());
    }

    void answerAsked() { QCoreApplication::sendPostedEvents(&m_answering, QEvent::MetaCall); }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (QThread::currentThread() == m_answering.thread())
            return m_resources.resource(type, name);
        std::promise<QVariant> answer;
        std::future<QVariant> answered = answer.get_future();
        QMetaObject::invokeMethod(
            &m_answering,
            [&] {
                try {
                    answer.set_value(m_resources.resource(type, name));
                } catch (...) {
                    answer.set_exception(std::current_exception());
                }
            },
            Qt::QueuedConnection);
        return answered.get();
    }

private:
    const QTextDocument &m_resources;
    // Posted only the questions, so that answering them runs nothing else of the event loop.
    QObject m_answering;
};

} // namespace

std::optional<StagedRichText> stagedRichText(const QMimeData &source,
                                             const QTextDocument &resources,
                                             const std::function<void(double share)> &report)
{
    // Copied here: Qt makes a fragment's lists as they are first read, which only the thread of
    // the fragment's document may do.
    if (const auto *own = qobject_cast<const SelectionMimeData *>(&source)) {
        auto staging = std::make_unique<QTextDocument>();
        QTextCursor(staging.get()).insertFragment(own->selection());
        return StagedRichText{std::move(staging)};
    }
    const std::optional<RichSource> rich = richSource(source);
    if (!rich)
        return std::nullopt;
    AnsweredResources answered(resources);
    QThread *const thread = QThread::currentThread();
    QElapsedTimer clock;
    clock.start();
    const double expectedMs = std::max(1.0, double(rich->characters) / CharactersPerMs);
    std::unique_ptr<QTextDocument> staged = rtf::runReported(
        [&] {
            // Made on the thread that fills it, as its lists and tables are objects it owns, and
            // handed over whole.
            auto staging = std::make_unique<QTextDocument>();
            QTextCursor(staging.get()).insertFragment(rich->fragment(answered));
            staging->moveToThread(thread);
            return staging;
        },
        [&] {
            answered.answerAsked();
            report(std::min(double(clock.elapsed()) / expectedMs, MostEstimated)
                   * MarkupShareOfPaste);
        });
    return StagedRichText{std::move(staged), MarkupShareOfPaste};
}

} // namespace platform
