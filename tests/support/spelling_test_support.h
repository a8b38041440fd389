#pragma once

#include "platform/automation/create_object.h"
#include "spelling/spelling_word_processor.h"
#include "support/modal_dialog_script.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

class QWidget;

namespace testsupport {

// Points Enchant's configuration folder at a temporary one for the whole test program, so that no
// test reads or writes the user's personal dictionaries. Call before the first dictionary opens.
void isolateEnchant();

// A dictionary that knows exactly these words: an Enchant personal word list file in a fresh
// temporary folder, which Add to Dictionary also writes to.
class FixedWordList
{
public:
    explicit FixedWordList(const QStringList &words);

    QString path() const { return m_path; }
    QStringList wordsOnFile() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// While it lives, the identifier names this class; afterwards what was registered before.
class ScopedClassRegistration
{
public:
    ScopedClassRegistration(const QString &programmaticIdentifier,
                            platform::automation::ClassFactory factory);
    ~ScopedClassRegistration();
    ScopedClassRegistration(const ScopedClassRegistration &) = delete;
    ScopedClassRegistration &operator=(const ScopedClassRegistration &) = delete;

private:
    QString m_identifier;
    platform::automation::ClassFactory m_previous;
};

// "Word.Basic" as our spelling word processor over the word list file at that path.
platform::automation::ClassFactory wordProcessorOver(const QString &wordListPath);

// While it lives, "Word.Basic" is our spelling word processor over a fixed word list of its own.
class WordBasicOverWordList
{
public:
    explicit WordBasicOverWordList(const QStringList &words);

    const FixedWordList &words() const { return m_words; }

private:
    FixedWordList m_words;
    ScopedClassRegistration m_registration;
};

// Presses the dialog's button of that object name with the mouse.
void clickButton(QWidget *dialog, const QString &name);

} // namespace testsupport
