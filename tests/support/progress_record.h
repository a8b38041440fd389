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

} // namespace testsupport
