#pragma once

#include <QColor>
#include <QFont>

#include <functional>

#include "tlui/tlwidget.h"
#include "video/BannerInfo.h"

class QButtonGroup;
class QLabel;
class QRadioButton;
class QTextCharFormat;
class QTextEdit;
class TLButton;
class TLCheckBox;

// The caption editor of one video: title and scrolling text with their
// colours, fonts and transparency, and the title's alignment. Applying
// publishes the record to the video's owner and keeps a copy in settings.ini;
// the owner's client applies it when the room message arrives. The editors
// show the fonts at half the point size that is stored and sent.
class bannerWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit bannerWidget(QWidget* parent = nullptr);

    void setTarget(uint userId, int index);
    uint userId() const { return m_userId; }
    int index() const { return m_index; }
    const BannerInfo& info() const { return m_info; }

    // Fills the controls from the caption manager's record of the index.
    void loadBanner();

    QTextEdit* bannerEdit() const { return m_bannerEdit; }
    QTextEdit* scrollEdit() const { return m_scrollEdit; }
    QLabel* hintLabel() const { return m_hint; }
    QButtonGroup* alignGroup() const { return m_alignGroup; }
    TLCheckBox* bannerTransparentBox() const { return m_bannerTransparent; }
    TLButton* sureButton() const { return m_sure; }
    TLButton* cancelButton() const { return m_cancel; }

    // The colour and font pickers; tests put their own answers here. An
    // invalid colour or a false ok means the picker was cancelled.
    using ColorPicker = std::function<QColor()>;
    using FontPicker = std::function<QFont(const QFont& initial, bool* ok, QWidget* parent)>;
    static void setPickers(ColorPicker color, FontPicker font);

    // The hint's count: UTF-16 units of the trimmed text, those above 128
    // counting 2.
    static int textLength(const QString& text);

signals:
    void cancelClicked();

public slots:
    void initLayout();
    void initButtonStyle(TLButton* button);
    void initTextEditStyle(QWidget* edit);
    void initLabelStyle(QLabel* label);
    void bannerColorClicked();
    void bannerColorBakClicked();
    void bannerColorBakChecked(bool checked);
    void bannerFontClicked();
    void radioGroupClicked(int id);
    void scrollColorClicked();
    void scrollColorBakClicked();
    void scrollColorBakChecked(bool checked);
    void scrollFontClicked();
    void btnSureClicked();
    void changeOtherUserBanner();
    QColor getColor();
    QFont getFont(QFont& font);
    void resizeTextEdit(QTextEdit* edit);

private slots:
    void bannerTextChanged();

private:
    TLButton* makeButton(const QString& text, const QString& style);
    TLCheckBox* makeCheckBox(const QString& text);
    // Picks a colour for the part's text or background and reads it back.
    QColor pickColor(QTextEdit* edit, bool background, const QColor& current);
    QFont pickFont(QTextEdit* edit);
    static void showFormat(QTextEdit* edit, const QColor& color, const QColor& background, const QFont& font);
    // Applies to the whole text and to what is typed next.
    static void applyToAll(QTextEdit* edit, const QTextCharFormat& format);

    uint m_userId = 0;
    int m_index = 0;
    BannerInfo m_info;

    QLabel* m_bannerLabel;
    TLButton* m_bannerColor;
    TLButton* m_bannerBackground;
    TLCheckBox* m_bannerTransparent;
    TLButton* m_bannerFont;
    QRadioButton* m_left;
    QRadioButton* m_middle;
    QRadioButton* m_right;
    QButtonGroup* m_alignGroup;
    QTextEdit* m_bannerEdit;
    QLabel* m_hint;
    QLabel* m_scrollLabel;
    TLButton* m_scrollColor;
    TLButton* m_scrollBackground;
    TLCheckBox* m_scrollTransparent;
    TLButton* m_scrollFont;
    QTextEdit* m_scrollEdit;
    TLButton* m_sure;
    TLButton* m_cancel;
};
