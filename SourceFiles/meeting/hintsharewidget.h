#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class D3DWidget;
class QPushButton;

// A share view of the data area: a dark panel naming the sharer, with the
// native surface the engine renders a shared desktop or media stream into
// and a toggle between the source's full and reduced width.
class hintsharewidget : public QWidget
{
    Q_OBJECT

public:
    explicit hintsharewidget(QWidget* parent);

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setShareUser(int userId) { m_shareUser = userId; }
    int shareUser() const { return m_shareUser; }
    D3DWidget* surface() const { return m_surface; }
    // The surface's native window id as the engine takes it.
    int surfaceWindow() const;
    QPushButton* sourceSizeButton() const { return m_sourceSizeButton; }
    bool isSourceSizeOn() const { return m_sourceSizeOn; }
    // Mouse tracking of the view and of its surface together.
    void setTracking(bool on);
    // Reports the size to the engine again, as a resize does.
    void relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSourceSizeClicked();
    void pointerAt(const QPoint& pos);

    QString m_caption;
    int m_shareUser = 0;
    D3DWidget* m_surface;
    QPushButton* m_sourceSizeButton;
    bool m_sourceSizeOn = false;
    QRect m_buttonArea;
};
