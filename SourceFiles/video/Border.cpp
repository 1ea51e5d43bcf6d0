/*
 * Draws a frame around a tile with four plain child widgets coloured by style sheet. The
 * constructor takes colour and width from the shared border settings and enters the object in a
 * registry, which setColorAll and setWidthAll walk to restyle the existing borders; the destructor
 * takes it out again, so no dangling pointer stays behind.
 */
#include "Border.h"

#include "VideoBorderInfo.h"

#include <QSet>
#include <QWidget>

namespace {

// GUI thread only, like the tiles that own the borders.
QSet<Border*>& registry()
{
    static QSet<Border*> borders;
    return borders;
}

} // namespace

Border::Border(QWidget* owner)
    : color(getVideoBorderInfo().color)
    , left(new QWidget(owner))
    , top(new QWidget(owner))
    , right(new QWidget(owner))
    , bottom(new QWidget(owner))
    , owner(owner)
{
    // The lines are the owner's children and go with it.
    registry().insert(this);
    setColor(color);
    setWidth(getVideoBorderInfo().width);
}

Border::~Border()
{
    registry().remove(this);
}

void Border::setColor(const QColor& c)
{
    color = c;
    const QString sheet = QStringLiteral("QWidget{background-color:rgba(%1, %2, %3, %4);}")
                              .arg(c.red())
                              .arg(c.green())
                              .arg(c.blue())
                              .arg(c.alpha());
    for (QWidget* line : {left, top, right, bottom})
        line->setStyleSheet(sheet);
}

void Border::setWidth(int w)
{
    width = w;
    updateGeometry();
}

// Nothing here watches the owner's size, so this has to be called again after the owner was
// resized. For a 200 x 100 owner and width 3 the right line starts at x = 197 and the bottom line
// at y = 97.
void Border::updateGeometry()
{
    const int W = owner->width();
    const int H = owner->height();
    left->setGeometry(0, 0, width, H);
    top->setGeometry(0, 0, W, width);
    right->setGeometry(W - width, 0, width, H);
    bottom->setGeometry(0, H - width, W, width);
}

void Border::raiseLines()
{
    for (QWidget* line : {left, top, right, bottom})
        line->raise();
}

void Border::setColorAll(const QColor& c)
{
    for (Border* border : registry())
        border->setColor(c);
}

void Border::setWidthAll(int w)
{
    for (Border* border : registry())
        border->setWidth(w);
}
