#pragma once

#include <QString>
#include <QStringList>

namespace spelling {

// What the spelling check asks of a dictionary.
class SpellingEngine
{
public:
    virtual ~SpellingEngine() = default;

    virtual bool check(const QString &word) = 0;
    // Best first; empty when the dictionary has nothing close.
    virtual QStringList suggest(const QString &word) = 0;
    // Kept in the user's personal dictionary, for this and every later check.
    virtual void addToPersonalDictionary(const QString &word) = 0;
    // Accepted for as long as the engine lives; never written anywhere.
    virtual void ignoreForSession(const QString &word) = 0;
};

} // namespace spelling
