#pragma once

#include "picturelist.h"

#include <QImage>

// Produces the pictures of the list: icons of the icon theme rendered from
// SVG, recoloured and put on a backdrop where asked, or drawn here.
class PictureRenderer
{
public:
    explicit PictureRenderer(const QString& iconDir);

    // A null image when the picture cannot be produced; error() says why.
    QImage render(const PictureSpec& spec);
    QString error() const { return m_error; }

private:
    QImage renderIcon(const PictureSpec& spec, const QSize& size);
    QImage drawBuiltIn(const PictureSpec& spec);
    void paintBackdrop(QImage& image, const PictureSpec& spec);

    QString m_iconDir;
    QString m_error;
};
