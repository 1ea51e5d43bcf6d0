#pragma once

#include <QColor>
#include <QFont>

#include "tlui/tlwidget.h"

class QTextEdit;
class TLButton;

// Sets the engine's two room-wide captions: a static room banner over the
// whole picture and a scrolling room subtitle. Only their texts are edited;
// fonts, colours and the other engine values are fixed, and onRatioChange
// switches both sizes between three steps. Nothing is stored.
class subtitleWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit subtitleWidget(QObject* parent = nullptr);

    QTextEdit* bannerEdit() const { return m_banner.edit; }
    QTextEdit* subtitleEdit() const { return m_subtitle.edit; }
    int bannerSize() const { return m_banner.size; }
    int subtitleSize() const { return m_subtitle.size; }

signals:
    void sig_click(bool);

public slots:
    void clickBtnBannerDefault();
    void clickBtnSubtitleDefault();
    void onBtnClickSure(bool checked = false);
    void onBtnClickCannel(bool checked = false);
    void onRatioChange(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Caption
    {
        bool apply = false;
        QTextEdit* edit = nullptr;
        QFont font;
        QColor color;
        QColor background;
        bool transparent = false;
        int size = 0;
    };

    void applyRoomBanner();
    void applyRoomSubtitle();
    void sendBoth();

    Caption m_banner;
    Caption m_subtitle;
    int m_align = 0;
    TLButton* m_sure;
    TLButton* m_cancel;
};
