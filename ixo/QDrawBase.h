#pragma once

#include "ShapeMessage.h"

#include <QColor>
#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QDrawView;
class QMouseEvent;
class QPainter;

struct ShapePen
{
    int style = Qt::SolidLine;
    int width = 1;
    QColor color = QColor(0, 0, 0, 255);
};

struct ShapeFill
{
    // 0 none; 1 solid (rectangle, ellipse), arrow head (line), select mode
    // (selection tool).
    int mode = 0;
    QColor color = QColor(0, 0, 0, 255);
};

// Geometry is in percent of the canvas (0 to 100 on each axis), so a shape
// keeps its place on every client and at every zoom; pen widths are pixels.
struct ShapeAttributes
{
    QPointF start;
    QPointF end;
    ShapePen pen;
    ShapeFill fill;
    qint64 pageKey = 0;
    bool visible = false;
};

// A whiteboard shape: the canvas's current tool while the user draws, then a
// stored shape that paints itself, answers hit tests and writes its message.
class QDrawBase
{
public:
    QDrawBase(QDrawView* canvas, qint64 pageKey);
    virtual ~QDrawBase();

    virtual bool HitTest(QRectF& selection);
    virtual QCursor GetCursor();
    virtual QDrawBase* Clone();
    // The shape's message, or with remove its deletion message.
    virtual void Serialize(msgpack::sbuffer& out, bool remove);
    // Takes the shape's fields from a received message.
    virtual bool Deserialize(const ShapeRecord& record);
    virtual void Paint(QPainter* painter);
    virtual void OnMouseMove(QMouseEvent* event);
    virtual void OnMousePress(QMouseEvent* event);
    virtual void OnMouseRelease(QMouseEvent* event);
    virtual void MoveBy(double dx, double dy);

    // Made on first use: the canvas's user name, ":" and a token of 8
    // upper-case hex digits; never changes afterwards.
    QString GetKey();
    void SetKey(const std::string& utf8);
    QPointF ToPercent(const QPointF& pixels) const;
    QPointF ToPixels(const QPointF& percent) const;

    ShapeAttributes& attributes() { return m_attributes; }
    const ShapeAttributes& attributes() const { return m_attributes; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isVisible() const { return m_attributes.visible; }
    void setVisible(bool visible) { m_attributes.visible = visible; }
    QDrawView* canvas() const { return m_canvas; }

    // Tokens start at a random value per process and only count up, so no
    // two shapes of this process, and almost surely no two processes with
    // one user name, ever share a key.
    static quint32 nextToken();

protected:
    // The message fields of this shape; false for tools that write nothing.
    virtual bool toRecord(ShapeRecord* record);
    ShapeRecord headerRecord();
    // Start and end from a received message.
    void readBox(const ShapeRecord& record);
    // Moves the end to a (possibly adjusted) pointer position while the
    // left button alone is held, and repaints.
    void moveEndTo(const QMouseEvent* event, const QPointF& pixels);
    // Colours as messages carry them: red << 24 | green << 16 | blue << 8 | alpha.
    static QColor colorFromValue(quint32 value);
    static quint32 colorValue(const QColor& colour);
    // The clone's fields: selection and attributes.
    void copyTo(QDrawBase* clone) const;
    static bool leftButtonOnly(const QMouseEvent* event);

private:
    QString m_key;
    bool m_selected = false;
    ShapeAttributes m_attributes;
    QDrawView* m_canvas;
};
