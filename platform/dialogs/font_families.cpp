#include "platform/dialogs/font_families.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Maker
{
    QString key;
    QString qtName;
};

// Qt's names for fontconfig's generic families: each stands for a family already in the list, and
// in a document it means nothing to another program, which puts a face of its own in its place.
bool isGenericAlias(const QString &name)
{
    return name == u"Sans Serif" || name == u"Serif" || name == u"Monospace";
}

// Empty for a maker that the font files do not name.
QString makerKey(QStringView foundry)
{
    const QString key = foundry.trimmed().toString().toLower();
    return key == u"ukwn" ? QString() : key;
}

} // namespace

QStringList userFontFamilies(const QStringList &qtFamilies)
{
    QStringList names;
    QHash<QString, std::vector<Maker>> makersOf;
    for (const QString &qtName : qtFamilies) {
        if (isGenericAlias(qtName))
            continue;
        const qsizetype bracket = qtName.lastIndexOf(u" [");
        const bool withMaker = bracket > 0 && qtName.endsWith(u']');
        const QString name = withMaker ? qtName.left(bracket) : qtName;
        if (!makersOf.contains(name))
            names << name;
        std::vector<Maker> &makers = makersOf[name];
        const QString key
            = withMaker ? makerKey(QStringView(qtName).sliced(bracket + 2).chopped(1)) : QString();
        const bool known = std::any_of(
            makers.begin(), makers.end(), [&key](const Maker &maker) { return maker.key == key; });
        if (!key.isEmpty() && !known)
            makers.push_back({key, qtName});
    }

    QStringList listed;
    for (const QString &name : names) {
        const std::vector<Maker> &makers = makersOf[name];
        if (makers.size() < 2) {
            listed << name;
            continue;
        }
        for (const Maker &maker : makers)
            listed << maker.qtName;
    }
    return listed;
}

} // namespace platform
