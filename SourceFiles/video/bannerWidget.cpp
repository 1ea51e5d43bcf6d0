/*
 * Edits a working copy of one caption record. setTarget names the record, and loadBanner copies it
 * from BannerMgr into m_info and the controls. From then on the colour, font, transparency and
 * alignment slots write straight into m_info, while the two texts are collected on apply. Fonts in
 * m_info have their full size but the editors show half of it, so code that puts a full-size font
 * into an editor must follow it with resizeTextEdit. Apply publishes m_info and then emits
 * cancelClicked, the same signal that cancel emits.
 */
#include "bannerWidget.h"

#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "platform/FontSubstitutes.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tlcheckbox.h"
#include "video/BannerMgr.h"
#include "video/SettingsLook.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both pickers are shared by all editors. While they are empty, as at the start, getColor and
// getFont open the Qt dialogs, and passing empty functions to setPickers brings that back.
bannerWidget::ColorPicker g_colorPicker;
bannerWidget::FontPicker g_fontPicker;

QColor runColorDialog()
{
    const QColor chosen = QColorDialog::getColor(QColor(255, 255, 255), nullptr, QString(),
                                                 QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return QColor();
    // The dialog offers an alpha channel, but the chosen alpha is dropped: (10, 20, 30, 128) comes
    // back as (10, 20, 30, 255). Transparency is a separate flag of the record, set by the check
    // boxes.
    QColor opaque = chosen;
    opaque.setAlpha(255);
    return opaque;
}

QFont runFontDialog(const QFont& initial, bool* ok, QWidget* parent)
{
    return QFontDialog::getFont(ok, initial, parent, QString());
}

} // namespace

bannerWidget::bannerWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::white, 0, 0, Qt::transparent))
    , m_bannerLabel(new QLabel(LngTexts::lng_banner_banner, this))
    , m_bannerColor(makeButton(LngTexts::lng_banner_color, QStringLiteral("#general.button")))
    , m_bannerBackground(makeButton(LngTexts::lng_banner_background_color, QStringLiteral("#general.button")))
    , m_bannerTransparent(makeCheckBox(LngTexts::lng_banner_transparent))
    , m_bannerFont(makeButton(LngTexts::lng_banner_font, QStringLiteral("#general.button")))
    , m_left(new QRadioButton(LngTexts::lng_banner_left, this))
    , m_middle(new QRadioButton(LngTexts::lng_banner_middle, this))
    , m_right(new QRadioButton(LngTexts::lng_banner_right, this))
    , m_alignGroup(new QButtonGroup(this))
    , m_bannerEdit(new QTextEdit(this))
    , m_hint(new QLabel(this))
    , m_scrollLabel(new QLabel(LngTexts::lng_banner_scroll, this))
    , m_scrollColor(makeButton(LngTexts::lng_banner_color, QStringLiteral("#general.button")))
    , m_scrollBackground(makeButton(LngTexts::lng_banner_background_color, QStringLiteral("#general.button")))
    , m_scrollTransparent(makeCheckBox(LngTexts::lng_banner_transparent))
    , m_scrollFont(makeButton(LngTexts::lng_banner_font, QStringLiteral("#general.button")))
    , m_scrollEdit(new QTextEdit(this))
    , m_sure(makeButton(LngTexts::lng_ixomeeting_pushbutton_apply, QStringLiteral("#general.button")))
    , m_cancel(makeButton(LngTexts::lng_ixomeeting_pushbutton_cancel, QStringLiteral("#cancel.button")))
{
    // Captions come from other users: never read them as markup.
    m_bannerEdit->setAcceptRichText(false);
    m_scrollEdit->setAcceptRichText(false);
    m_hint->setTextFormat(Qt::PlainText);
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, Qt::red);
    m_hint->setPalette(hintPalette);
    // The ids are the values kept in m_info.align and also the indexes into the alignment table of
    // radioGroupClicked, so all three must change together.
    m_alignGroup->addButton(m_left, 0);
    m_alignGroup->addButton(m_middle, 1);
    m_alignGroup->addButton(m_right, 2);
    setStyleSheet(SettingsLook::radioButtonSheet());

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_bannerLabel);
    titleRow->addWidget(m_bannerColor);
    titleRow->addWidget(m_bannerBackground);
    titleRow->addWidget(m_bannerTransparent);
    titleRow->addWidget(m_bannerFont);
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(m_left);
    alignRow->addWidget(m_middle);
    alignRow->addWidget(m_right);
    auto* scrollRow = new QHBoxLayout;
    scrollRow->addWidget(m_scrollLabel);
    scrollRow->addWidget(m_scrollColor);
    scrollRow->addWidget(m_scrollBackground);
    scrollRow->addWidget(m_scrollTransparent);
    scrollRow->addWidget(m_scrollFont);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_sure);
    buttonRow->addWidget(m_cancel);
    buttonRow->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(titleRow);
    column->addLayout(alignRow);
    column->addWidget(m_bannerEdit);
    column->addWidget(m_hint);
    column->addSpacing(12);
    column->addLayout(scrollRow);
    column->addWidget(m_scrollEdit);
    column->addSpacing(12);
    column->addLayout(buttonRow);
    initLabelStyle(m_bannerLabel);
    initLabelStyle(m_scrollLabel);

    connect(m_bannerColor, &TLButton::clicked, this, &bannerWidget::bannerColorClicked);
    connect(m_bannerBackground, &TLButton::clicked, this, &bannerWidget::bannerColorBakClicked);
    connect(m_bannerTransparent, &TLButton::toggled, this, &bannerWidget::bannerColorBakChecked);
    connect(m_bannerFont, &TLButton::clicked, this, &bannerWidget::bannerFontClicked);
    connect(m_alignGroup, &QButtonGroup::idClicked, this, &bannerWidget::radioGroupClicked);
    connect(m_scrollColor, &TLButton::clicked, this, &bannerWidget::scrollColorClicked);
    connect(m_scrollBackground, &TLButton::clicked, this, &bannerWidget::scrollColorBakClicked);
    connect(m_scrollTransparent, &TLButton::toggled, this, &bannerWidget::scrollColorBakChecked);
    connect(m_scrollFont, &TLButton::clicked, this, &bannerWidget::scrollFontClicked);
    connect(m_sure, &TLButton::clicked, this, &bannerWidget::btnSureClicked);
    // The click is forwarded from signal to signal: cancelling publishes nothing, and whoever
    // listens to cancelClicked closes the window.
    connect(m_cancel, &TLButton::clicked, this, &bannerWidget::cancelClicked);
    // This is connected before loadBanner can run, so loading a text also fills the hint.
    connect(m_bannerEdit, &QTextEdit::textChanged, this, &bannerWidget::bannerTextChanged);
}

void bannerWidget::setTarget(uint userId, int index)
{
    // The index selects the record that loadBanner reads. The user id is not used until the record
    // is published.
    m_userId = userId;
    m_index = index;
}

void bannerWidget::setPickers(ColorPicker color, FontPicker font)
{
    g_colorPicker = std::move(color);
    g_fontPicker = std::move(font);
}

// The constructor calls this from its initialiser list, when later members are not set yet, so it
// must not use other widgets of the editor.
TLButton* bannerWidget::makeButton(const QString& text, const QString& style)
{
    return new TLButton(this, buttonStyle(style), text);
}

TLCheckBox* bannerWidget::makeCheckBox(const QString& text)
{
    auto* box = new TLCheckBox(this, text);
    SettingsLook::scalePictures(box);
    return box;
}

void bannerWidget::initLayout()
{
    // In the 600 by 450 dialog this leaves 40 to the left and right and 26 below, all before
    // scaling. An editor without a parent keeps its own geometry.
    if (parentWidget())
        setGeometry(SettingsLook::scaled(40), SettingsLook::scaled(64), SettingsLook::scaled(520),
                    SettingsLook::scaled(360));
    // The check boxes are cast because the braced list needs one common element type.
    for (TLButton* button : {m_bannerColor, m_bannerBackground, static_cast<TLButton*>(m_bannerTransparent),
                             m_bannerFont, m_scrollColor, m_scrollBackground,
                             static_cast<TLButton*>(m_scrollTransparent), m_scrollFont, m_sure, m_cancel})
        initButtonStyle(button);
    initTextEditStyle(m_bannerEdit);
    initTextEditStyle(m_scrollEdit);
}

void bannerWidget::initButtonStyle(TLButton* button)
{
    // The scaling starts from the font size the button has now, so this should run once per
    // button. The new style is set before the width is worked out, so that the width can follow
    // the scaled font.
    TLButtonStyle style = button->getButtonStyle();
    style.font.fontsize = SettingsLook::scaled(style.font.fontsize);
    button->setButtonStyle(style);
    button->setFixedSize(SettingsLook::buttonWidth(button, 80), SettingsLook::scaled(28));
}

void bannerWidget::initTextEditStyle(QWidget* edit)
{
    edit->setStyleSheet(QStringLiteral("QTextEdit{border:1px solid rgb(220,222,226);background-color:rgb(245,249,252);}"));
    edit->setFixedHeight(SettingsLook::scaled(72));
}

void bannerWidget::initLabelStyle(QLabel* label)
{
    QFont font = label->font();
    font.setPointSize(14);
    label->setFont(font);
}

void bannerWidget::loadBanner()
{
    m_info = BannerMgr::getInstance()->getBannerInfo(m_index);
    // An align value outside 0 to 2 has no button, and the row then shows none checked.
    if (QAbstractButton* button = m_alignGroup->button(m_info.align)) {
        button->setChecked(true);
    } else {
        // Without exclusivity the checked button can be cleared.
        m_alignGroup->setExclusive(false);
        for (QAbstractButton* b : m_alignGroup->buttons())
            b->setChecked(false);
        m_alignGroup->setExclusive(true);
    }
    // The order matters: the texts go in first so that the formats cover them, showFormat then
    // sets the full-size fonts, and resizeTextEdit halves them at the end.
    m_bannerEdit->setPlainText(m_info.bannerText);
    m_scrollEdit->setPlainText(m_info.scrollText);
    showFormat(m_bannerEdit, m_info.bannerColor, m_info.bannerBkColor, m_info.bannerFont);
    showFormat(m_scrollEdit, m_info.scrollColor, m_info.scrollBkColor, m_info.scrollFont);
    m_bannerTransparent->setChecked(m_info.bannerTransparent);
    m_scrollTransparent->setChecked(m_info.scrollTransparent);
    resizeTextEdit(m_bannerEdit);
    resizeTextEdit(m_scrollEdit);
    // Checking a button in code does not emit idClicked, so the slot is called by hand to align
    // the loaded text.
    radioGroupClicked(m_info.align);
}

void bannerWidget::showFormat(QTextEdit* edit, const QColor& color, const QColor& background, const QFont& font)
{
    QTextCharFormat format;
    format.setForeground(color);
    format.setBackground(background);
    format.setFont(font);
    applyToAll(edit, format);
}

void bannerWidget::applyToAll(QTextEdit* edit, const QTextCharFormat& format)
{
    // The format is merged, so properties it does not set stay as they are: a format with just a
    // colour keeps the font.
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    all.mergeBlockCharFormat(format); // an empty editor types in it too
    // Moving the editor's cursor to the end drops any selection. The current format set there is
    // the one pickColor and resizeTextEdit read back afterwards.
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
    edit->mergeCurrentCharFormat(format);
}

void bannerWidget::resizeTextEdit(QTextEdit* edit)
{
    // Halves whatever size the editor has now, so it must run exactly once after each full-size
    // font: 40 becomes 20, and a second call would make it 10. The lower bound of 1 keeps the size
    // valid, since 1 / 2 is 0 and a font sized in pixels reports -1.
    QFont font = edit->currentFont();
    font.setPointSize(std::max(1, font.pointSize() / 2));
    QTextCharFormat format;
    format.setFont(font);
    applyToAll(edit, format);
}

QColor bannerWidget::getColor()
{
    return g_colorPicker ? g_colorPicker() : runColorDialog();
}

QFont bannerWidget::getFont(QFont& font)
{
    // The argument carries the editor's halved font in and the full-size result out. A caption
    // shown at 20 is offered to the picker at 40.
    QFont doubled = font;
    doubled.setPointSize(font.pointSize() * 2);
    // A dialog that does not find the family selects some other face and
    // style; it is offered the installed face that shows the caption.
    QFont offered = doubled;
    offered.setFamily(installedFontFamily(doubled.family()));
    bool ok = false;
    const QFont chosen = g_fontPicker ? g_fontPicker(offered, &ok, this) : runFontDialog(offered, &ok, this);
    // On cancel the doubled font is returned with its own family, not the installed one that was
    // offered, so a substitute face does not slip into the record.
    font = ok ? chosen : doubled;
    return font;
}

QColor bannerWidget::pickColor(QTextEdit* edit, bool background, const QColor& current)
{
    // An invalid colour means the picker was cancelled: the text is left untouched and the current
    // value is handed back, so callers can assign the result without checking.
    const QColor color = getColor();
    QColor result = current;
    if (color.isValid()) {
        QTextCharFormat format;
        if (background)
            format.setBackground(color);
        else
            format.setForeground(color);
        applyToAll(edit, format);
        // applyToAll has left the cursor in the new format, so this reads the colour the editor
        // really uses.
        result = background ? edit->textBackgroundColor() : edit->textColor();
    }
    edit->clearFocus();
    return result;
}

QFont bannerWidget::pickFont(QTextEdit* edit)
{
    // Traced with numbers: the editor shows 20, the picker is offered 40 and the user takes 48.
    // The 48 goes into the editor, resizeTextEdit brings it down to 24, and 48 is returned for the
    // record. A cancelled picker takes the same path with 40 and ends at 20 again.
    QFont font = edit->currentFont();
    const QFont chosen = getFont(font);
    QTextCharFormat format;
    format.setFont(chosen);
    applyToAll(edit, format);
    resizeTextEdit(edit);
    edit->clearFocus();
    return chosen;
}

void bannerWidget::bannerColorClicked()
{
    m_info.bannerColor = pickColor(m_bannerEdit, false, m_info.bannerColor);
}

void bannerWidget::bannerColorBakClicked()
{
    m_info.bannerBkColor = pickColor(m_bannerEdit, true, m_info.bannerBkColor);
}

void bannerWidget::bannerColorBakChecked(bool checked)
{
    m_info.bannerTransparent = checked;
}

void bannerWidget::bannerFontClicked()
{
    m_info.bannerFont = pickFont(m_bannerEdit);
}

// Serves both the user's clicks and loadBanner.
void bannerWidget::radioGroupClicked(int id)
{
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight};
    if (id >= 0 && id <= 2) {
        // setAlignment works on the selected paragraphs, so all of them are selected for the call
        // and the user's cursor is put back afterwards.
        QTextCursor cursor = m_bannerEdit->textCursor();
        m_bannerEdit->selectAll();
        m_bannerEdit->setAlignment(alignments[id]);
        m_bannerEdit->setTextCursor(cursor);
    }
    // An id outside the table is still stored, so a record loaded with such a value keeps it when
    // applied.
    m_info.align = id;
}

// The scroll slots mirror the banner ones on the other editor. The scrolling text has no alignment
// and no length hint.
void bannerWidget::scrollColorClicked()
{
    m_info.scrollColor = pickColor(m_scrollEdit, false, m_info.scrollColor);
}

void bannerWidget::scrollColorBakClicked()
{
    m_info.scrollBkColor = pickColor(m_scrollEdit, true, m_info.scrollBkColor);
}

void bannerWidget::scrollColorBakChecked(bool checked)
{
    m_info.scrollTransparent = checked;
}

void bannerWidget::scrollFontClicked()
{
    m_info.scrollFont = pickFont(m_scrollEdit);
}

void bannerWidget::btnSureClicked()
{
    // No slot copies the texts into m_info while the user types, so they must be fetched before
    // the record is published.
    m_info.bannerText = m_bannerEdit->toPlainText();
    m_info.scrollText = m_scrollEdit->toPlainText();
    changeOtherUserBanner();
    // The record has already been handed over here, since a listener may close the editor in
    // response.
    emit cancelClicked();
}

void bannerWidget::changeOtherUserBanner()
{
    BannerMgr::publishAndStore(int(m_userId), m_index, m_info);
}

int bannerWidget::textLength(const QString& text)
{
    // For example, " Hi 你 " is trimmed to four units and gives 1 + 1 + 1 + 2 = 5. An accented é,
    // at 233, also counts 2, and a character stored as a surrogate pair counts 4.
    int count = 0;
    for (const QChar unit : text.trimmed())
        count += unit.unicode() > 128 ? 2 : 1;
    return count;
}

void bannerWidget::bannerTextChanged()
{
    // The placeholder is replaced in a copy, so the translated text keeps its %1 for the next
    // change.
    QString hint = LngTexts::lng_banner_hint;
    m_hint->setText(hint.replace(QLatin1String("%1"), QString::number(textLength(m_bannerEdit->toPlainText()))));
}
