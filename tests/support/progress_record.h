#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QProgressBar;
class QWidget;

namespace testsupport {

// The percentages a progress line showed at its paints, each checked to read "<doing>… <n> %",
// and how often the text area was painted while the line showed.
class ProgressRecord : public QObject
{
public:
    ProgressRecord(QWidget &textArea, QProgressBar &line, const QString &doing);

    // Whether the line showed three or more percentages, each well formed, rising from below half
    // to above it, and the text area was painted at each of them.
    bool showedRisingShare() const;
    // What the line showed, for a failure's message.
    QString shown() const;

    std::vector<int> percents;
    // Whether every text shown had the form.
    bool wellFormed = true;
    int textAreaPaintsWithProgress = 0;
    // Runs once, at the first paint of either.
    std::function<void()> atFirstPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QProgressBar &m_line;
    const QString m_doing;
};

// While it lives, long work paints and reports at every part, whatever the machine's speed.
class NoLongWorkDelays
{
public:
    NoLongWorkDelays();
    ~NoLongWorkDelays();
    NoLongWorkDelays(const NoLongWorkDelays &) = delete;
    NoLongWorkDelays &operator=(const NoLongWorkDelays &) = delete;
};

} // namespace testsupport
