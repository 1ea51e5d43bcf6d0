/*
 * Keeps a whiteboard shape's two points in percent of the canvas and takes them from the mouse to
 * the painter and the message format. A press sets both points and a drag moves the end; ToPercent
 * converts on the way in, ToPixels on the way out. Derived shapes draw after Paint has set pen and
 * brush, and fill their message through toRecord.
 */
#include "QDrawBase.h"

#include "PageKey.h"
#include "QDrawView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <atomic>

namespace {

std::atomic<quint32>& tokenCounter()
{
    // Atomic, so shapes made on different threads still get different tokens.
    static std::atomic<quint32> counter(QRandomGenerator::system()->generate());
    return counter;
}

// The longest prefix of text that is at most max bytes and ends on a
// character boundary.
QByteArray utf8Prefix(const QByteArray& text, int max)
{
    if (text.size() <= max)
        return text;
    int cut = max;
    // The byte at cut is the first one dropped. While it is a continuation byte (10xxxxxx) the cut
    // would split a character, so it steps back: a two-byte character at bytes 4 and 5 with max 5
    // moves cut to 4.
    while (cut > 0 && (static_cast<unsigned char>(text.at(cut)) & 0xc0) == 0x80)
        --cut;
    return text.left(cut);
}

} // namespace

QDrawBase::QDrawBase(QDrawView* canvas, qint64 pageKey)
    : m_canvas(canvas)
{
    m_attributes.pageKey = pageKey;
}

QDrawBase::~QDrawBase() = default;

quint32 QDrawBase::nextToken()
{
    return tokenCounter().fetch_add(1, std::memory_order_relaxed);
}

bool QDrawBase::HitTest(QRectF&)
{
    m_selected = false;
    return false;
}

QCursor QDrawBase::GetCursor()
{
    return QCursor(Qt::ArrowCursor);
}

QDrawBase* QDrawBase::Clone()
{
    return nullptr;
}

void QDrawBase::Serialize(msgpack::sbuffer& out, bool remove)
{
    ShapeRecord record = headerRecord();
    // A deletion needs the header fields alone, so it is written even where toRecord returns
    // false.
    if (remove) {
        record.op = ShapeOpDelete;
        ShapeMessage::write(out, record);
        return;
    }
    if (toRecord(&record))
        ShapeMessage::write(out, record);
}

bool QDrawBase::Deserialize(const ShapeRecord&)
{
    return false;
}

bool QDrawBase::toRecord(ShapeRecord*)
{
    return false;
}

ShapeRecord QDrawBase::headerRecord()
{
    ShapeRecord record;
    record.docId = pageKeyDocument(m_attributes.pageKey);
    record.page = pageKeyPage(m_attributes.pageKey);
    record.key = GetKey().toStdString();
    record.x1 = m_attributes.start.x();
    record.y1 = m_attributes.start.y();
    record.x2 = m_attributes.end.x();
    record.y2 = m_attributes.end.y();
    record.width = m_attributes.pen.width;
    record.color = colorValue(m_attributes.pen.color);
    return record;
}

void QDrawBase::readBox(const ShapeRecord& record)
{
    m_attributes.start = QPointF(record.x1, record.y1);
    m_attributes.end = QPointF(record.x2, record.y2);
}

void QDrawBase::copyTo(QDrawBase* clone) const
{
    // The key is left out, so the clone makes its own on first use.
    clone->m_selected = m_selected;
    clone->m_attributes = m_attributes;
}

void QDrawBase::Paint(QPainter* painter)
{
    // The frame comes first, because the pen and brush set after it must stay in the painter for
    // the derived shape's own drawing.
    if (m_selected) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // Half the pen's width lies outside the geometry; a width of 5 gives 5 / 2 + 2 = 4 pixels.
        const int grow = m_attributes.pen.width / 2 + 2;
        const QRect frame = QRect(ToPixels(m_attributes.start).toPoint(), ToPixels(m_attributes.end).toPoint())
                                .normalized()
                                .adjusted(-grow, -grow, grow, grow);
        painter->drawRect(frame);
    }
    QPen pen(m_attributes.pen.color, m_attributes.pen.width, static_cast<Qt::PenStyle>(m_attributes.pen.style),
             Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(QBrush(m_attributes.fill.color, m_attributes.fill.mode == 1 ? Qt::SolidPattern : Qt::NoBrush));
}

bool QDrawBase::leftButtonOnly(const QMouseEvent* event)
{
    return event->buttons() == Qt::LeftButton;
}

void QDrawBase::OnMouseMove(QMouseEvent* event)
{
    moveEndTo(event, event->localPos());
}

void QDrawBase::moveEndTo(const QMouseEvent* event, const QPointF& pixels)
{
    if (!leftButtonOnly(event))
        return;
    m_attributes.end = ToPercent(pixels);
    if (m_canvas)
        m_canvas->update();
}

quint32 QDrawBase::colorValue(const QColor& c)
{
    // Opaque red gives 0xFF0000FF.
    return static_cast<quint32>(c.red()) << 24 | static_cast<quint32>(c.green()) << 16
           | static_cast<quint32>(c.blue()) << 8 | static_cast<quint32>(c.alpha());
}

QColor QDrawBase::colorFromValue(quint32 value)
{
    return QColor(static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 255),
                  static_cast<int>((value >> 8) & 255), static_cast<int>(value & 255));
}

void QDrawBase::OnMousePress(QMouseEvent* event)
{
    if (!leftButtonOnly(event))
        return;
    // Both points start at the press, so a click without a drag has no extent.
    m_attributes.start = m_attributes.end = ToPercent(event->localPos());
}

void QDrawBase::OnMouseRelease(QMouseEvent* event)
{
    if (!leftButtonOnly(event))
        return;
    m_attributes.end = ToPercent(event->localPos());
}

void QDrawBase::MoveBy(double dx, double dy)
{
    m_attributes.start += QPointF(dx, dy);
    m_attributes.end += QPointF(dx, dy);
}

QString QDrawBase::GetKey()
{
    if (m_key.isEmpty()) {
        const QByteArray token = QByteArray::number(nextToken(), 16).rightJustified(8, '0').toUpper();
        const QByteArray name = m_canvas ? m_canvas->UserName().toUtf8() : QByteArray();
        // The 9 bytes kept free are the colon and the 8 digits. Cutting the name at a whole
        // character keeps fromUtf8 from putting a replacement character into the key.
        const QByteArray key = utf8Prefix(name, ShapeMessage::kMaxKeyBytes - 9) + ':' + token;
        m_key = QString::fromUtf8(key);
    }
    return m_key;
}

void QDrawBase::SetKey(const std::string& utf8)
{
    m_key = QString::fromStdString(utf8);
}

QPointF QDrawBase::ToPercent(const QPointF& pixels) const
{
    // On a canvas 800 pixels wide, x = 200 becomes 25 percent.
    const int w = m_canvas ? m_canvas->width() : 0;
    const int h = m_canvas ? m_canvas->height() : 0;
    // A canvas without size has no percent; keep shapes finite.
    return QPointF(w > 0 ? pixels.x() / w * 100 : 0, h > 0 ? pixels.y() / h * 100 : 0);
}

QPointF QDrawBase::ToPixels(const QPointF& percent) const
{
    // Without a canvas each point maps to (0, 0).
    const int w = m_canvas ? m_canvas->width() : 0;
    const int h = m_canvas ? m_canvas->height() : 0;
    return QPointF(w * (percent.x() / 100), h * (percent.y() / 100));
}
