#include "rtf/installed_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMutex>

namespace rtf {

namespace {

// Enough for any document a person wrote; a table beyond it is generated, or hostile.
constexpr int systemMatchesPerDocument = 32;

// Keyed by the case-folded name, as fontconfig matches names.
struct Families
{
    Families()
    {
        for (const QString &family : QFontDatabase::families())
            installed.insert(family.toCaseFolded(), family);
    }

    QHash<QString, QString> installed;
    QMutex mutex;
    QHash<QString, QString> substitutes; // what the system's matching shows a name in
};

Families &families()
{
    static Families known;
    return known;
}

} // namespace

InstalledFonts::InstalledFonts(QString defaultFamily)
    : m_defaultFamily(std::move(defaultFamily))
{}

QString InstalledFonts::family(const QString &name)
{
    if (const auto chosen = m_chosen.constFind(name); chosen != m_chosen.cend())
        return *chosen;
    Families &known = families();
    const QString key = name.toCaseFolded();
    QString shown = known.installed.value(key);
    if (shown.isEmpty() && !name.isEmpty() && ++m_uninstalled <= systemMatchesPerDocument) {
        const QMutexLocker lock(&known.mutex);
        auto substitute = known.substitutes.constFind(key);
        if (substitute == known.substitutes.cend())
            substitute = known.substitutes.insert(key, QFontInfo(QFont(name)).family());
        shown = *substitute;
    }
    if (shown.isEmpty())
        shown = m_defaultFamily;
    m_chosen.insert(name, shown);
    return shown;
}

} // namespace rtf
