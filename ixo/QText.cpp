/*
 * Lets the user type on the canvas through its one shared editor and turns the result into a shape
 * that can be painted and sent. A press opens the empty editor; its release finds no text and
 * leaves it open. The next press leaves typed text alone, and that release stores the text and its
 * box. Edits in between resize the editor. The box is kept in percent and the font size unscaled,
 * so the zoom comes in only for the editor and for painting.
 */
#include "QText.h"

#include "QDrawFrame.h"
#include "QDrawView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTextEdit>

#include <cmath>

QText::QText(QDrawView* canvas, qint64 pageKey)
    : QDrawBase(canvas, pageKey)
{
    // The newest text shape, tool or received, follows the editor.
    if (QTextEdit* e = editor()) {
        // Drops every textChanged connection of the editor first; otherwise older text shapes
        // would go on resizing it with their own fonts.
        disconnect(e, &QTextEdit::textChanged, nullptr, nullptr);
        connect(e, &QTextEdit::textChanged, this, &QText::textChanged);
        canvas->setTextEditorOwner(this);
    }
}

QText::~QText()
{
    if (QTextEdit* e = editor())
        e->hide();
}

QTextEdit* QText::editor() const
{
    return canvas() ? canvas()->textEditor() : nullptr;
}

QCursor QText::GetCursor()
{
    return QCursor(Qt::IBeamCursor);
}

QDrawBase* QText::Clone()
{
    auto* clone = new QText(canvas(), attributes().pageKey);
    copyTo(clone);
    // Only a selected shape hands on its text; the copy of an unselected one starts blank.
    if (isSelected())
        clone->m_text = m_text;
    return clone;
}

void QText::SetFontSize(int pixels)
{
    if (pixels > 0)
        m_font.setPixelSize(pixels);
    textChanged();
}

void QText::OnMousePress(QMouseEvent* event)
{
    QTextEdit* e = editor();
    // Text already typed waits for the release to store it, so the editor must keep its place and
    // font.
    if (!e || !e->toPlainText().isEmpty())
        return;
    m_font = QFont();
    const int size = canvas()->frame() ? canvas()->frame()->CurrentFontSize() : 12;
    m_font.setPixelSize(size > 0 ? size : 12);
    e->setFont(m_font);
    e->move(event->pos());
    e->show();
    e->setFocus();
}

void QText::OnMouseRelease(QMouseEvent*)
{
    QTextEdit* e = editor();
    if (!e)
        return;
    m_text = e->toPlainText();
    if (m_text.isEmpty())
        return;
    // The box is read before the editor is cleared, since clear() emits textChanged, which can
    // move and resize it.
    attributes().start = ToPercent(e->pos());
    attributes().end = ToPercent(e->pos() + QPointF(e->width(), e->height()));
    e->clear();
    e->resize(kEditorWidth, 30);
    e->hide();
}

void QText::textChanged()
{
    QTextEdit* e = editor();
    if (!e || !canvas())
        return;
    QFont f = m_font;
    const int pixels = m_font.pixelSize() > 0 ? m_font.pixelSize() : 12;
    // m_font keeps the unscaled size: 12 pixels at zoom 150 give an editor font of 12 * 150 / 100
    // = 18.
    f.setPixelSize(qMax(1, pixels * canvas()->zoom() / 100));
    e->setFont(f);
    const QFontMetrics metrics(f);
    const QString text = e->toPlainText();
    const int n = text.count(QLatin1Char('\n'));
    int w = kEditorWidth;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = qMax(w, metrics.horizontalAdvance(line) + 30);
    const int h = (n + 1) * metrics.height() + 10;
    QPoint at = e->pos();
    // An editor too far right slides left, but not below 0: with a canvas 800 wide, x 650 and w
    // 200, 830 exceeds 800 and x becomes 620.
    if (canvas()->width() < at.x() + w - 20)
        at.setX(qMax(0, canvas()->width() - w + 20));
    if (canvas()->height() < at.y() + h)
        at.setY(qMax(0, canvas()->height() - h));
    e->move(at);
    if (e->size() != QSize(w, h))
        e->resize(w, h);
}

bool QText::refuseKey(int key) const
{
    QTextEdit* e = editor();
    const QFontMetrics metrics(e->font());
    // A new line is refused only when the editor already sits at the top and one more line would
    // not fit.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return e->y() == 0 && canvas()->height() < e->height() + metrics.height();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right
        || key == Qt::Key_Delete || key == Qt::Key_Backspace)
        return false;
    const QStringList lines = e->toPlainText().split(QLatin1Char('\n'));
    const bool hasLine = !e->toPlainText().isEmpty();
    return e->x() == 0 && hasLine && canvas()->width() < metrics.horizontalAdvance(lines.last()) + 20;
}

bool QText::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key before the editor sees it.
    if (watched == editor() && event->type() == QEvent::KeyPress)
        return refuseKey(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
}

void QText::Paint(QPainter* painter)
{
    QDrawBase::Paint(painter);
    if (m_text.isEmpty() || !canvas())
        return;
    QFont f;
    const int pixels = static_cast<int>(m_font.pixelSize() * canvas()->zoom() / 100.0);
    // A font set without a pixel size reports -1; the default size then stays.
    if (pixels > 0)
        f.setPixelSize(pixels);
    painter->setFont(f);
    painter->setPen(attributes().pen.color);
    painter->drawText(QRectF(ToPixels(attributes().start), ToPixels(attributes().end)),
                      Qt::AlignLeft | Qt::TextWordWrap, m_text);
}

bool QText::HitTest(QRectF& selection)
{
    const QPointF s = attributes().start;
    const QPointF e = attributes().end;
    // Corners round to whole percents: a box from 10.4 to 20.6 counts as 10 to 21. A band that
    // ends at 10 then only touches the edge, which is no hit.
    const QRectF box = QRectF(QPointF(std::round(s.x()), std::round(s.y())),
                              QPointF(std::round(e.x()), std::round(e.y())))
                           .normalized();
    const QRectF band = selection.normalized();
    const QRectF rounded(QPointF(std::round(band.left()), std::round(band.top())),
                         QPointF(std::round(band.right()), std::round(band.bottom())));
    setSelected(!rounded.intersected(box).isEmpty());
    return isSelected();
}

bool QText::toRecord(ShapeRecord* record)
{
    record->type = ShapeTypeText;
    record->width = m_font.pixelSize();
    record->text = m_text.toStdString();
    return true;
}

bool QText::Deserialize(const ShapeRecord& record)
{
    readBox(record);
    // The record's width carries the font's pixel size; zero leaves the font as it was.
    if (record.width > 0)
        m_font.setPixelSize(record.width);
    attributes().pen.color = colorFromValue(record.color);
    m_text = QString::fromStdString(record.text);
    return true;
}
