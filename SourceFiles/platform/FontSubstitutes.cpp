#include "platform/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void installChineseFontSubstitutes(const QString& family, bool traditional)
{
    const QStringList faces = traditional
        ? QStringList{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("WenQuanYi Micro Hei")}
        : QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, faces);
}

QString installedFontFamily(const QString& family)
{
    const QFontDatabase fonts;
    const QStringList installed = fonts.families();
    const auto isInstalled = [&installed](const QString& name) { return installed.contains(name, Qt::CaseInsensitive); };
    if (isInstalled(family))
        return family;
    QStringList candidates = QFont::substitutes(family);
    candidates << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Noto Sans CJK TC")
               << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Droid Sans Fallback");
    for (const QString& candidate : qAsConst(candidates)) {
        if (isInstalled(candidate))
            return candidate;
    }
    for (const QString& name : fonts.families(QFontDatabase::SimplifiedChinese)) {
        if (!name.contains(QLatin1String("Mono"), Qt::CaseInsensitive)
            && !name.contains(QLatin1String("Serif"), Qt::CaseInsensitive))
            return name;
    }
    return family;
}
