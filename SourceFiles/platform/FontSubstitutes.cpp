#include "platform/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void installChineseFontSubstitutes(const QString& family, bool traditional)
{
    const QStringList faces = traditional
        ? QStringList{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("WenQuanYi Micro Hei")}
        : QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")};
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, faces);
}
