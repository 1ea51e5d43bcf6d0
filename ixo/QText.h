#pragma once

#include "QDrawBase.h"

#include <QFont>
#include <QObject>

class QTextEdit;

// A text box: the first click opens the canvas's inline editor there, the
// next click on the canvas commits what was typed as a shape. Return adds a
// line; keys that would carry the text off the canvas are refused.
class QText : public QObject, public QDrawBase
{
    Q_OBJECT

public:
    QText(QDrawView* canvas, qint64 pageKey);
    ~QText() override;

    bool HitTest(QRectF& selection) override;
    QCursor GetCursor() override;
    QDrawBase* Clone() override;
    bool Deserialize(const ShapeRecord& record) override;
    void Paint(QPainter* painter) override;
    void OnMousePress(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;

    void SetFontSize(int pixels);
    QString text() const { return m_text; }
    const QFont& font() const { return m_font; }

    // The editor's size while it is empty.
    static constexpr int kEditorWidth = 90;
    static constexpr int kEditorHeight = 25;

public slots:
    void textChanged();

protected:
    bool toRecord(ShapeRecord* record) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* editor() const;
    bool refuseKey(int key) const;

    QString m_text;
    QFont m_font;
};
