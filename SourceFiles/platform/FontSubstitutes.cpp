/*
 * Ties a font family name to CJK faces in Qt's application-wide substitution table, and resolves
 * such a name to a face that is present. The second function reads what the first one stored, so
 * the substitutes have to be installed before it is asked.
 */
#include "platform/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void installChineseFontSubstitutes(const QString& family, bool traditional)
{
    const QStringList faces = traditional
        ? QStringList{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("WenQuanYi Micro Hei")}
        : QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};
    // Inserting appends to an existing list, so without this a change of region would leave the
    // old region's face in front.
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, faces);
}

QString installedFontFamily(const QString& family)
{
    const QFontDatabase fonts;
    const QStringList installed = fonts.families();
    // Substitutes come back in lower case; dialogs match the database's own
    // spelling exactly.
    const auto installedSpelling = [&installed](const QString& name) {
        for (const QString& entry : installed) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return entry;
        }
        return QString();
    };
    // Order decides: the family, its substitutes, then fixed faces with Simplified before
    // Traditional.
    QStringList candidates{family};
    candidates << QFont::substitutes(family) << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Noto Sans CJK TC")
               << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Droid Sans Fallback");
    for (const QString& candidate : qAsConst(candidates)) {
        const QString spelled = installedSpelling(candidate);
        if (!spelled.isEmpty())
            return spelled;
    }
    for (const QString& name : fonts.families(QFontDatabase::SimplifiedChinese)) {
        if (!name.contains(QLatin1String("Mono"), Qt::CaseInsensitive)
            && !name.contains(QLatin1String("Serif"), Qt::CaseInsensitive))
            return name;
    }
    return family;
}
