#include "DataBtnWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/LngTexts.h"
#include "gui/MarqueeButton.h"
#include "meeting/DataAreaRules.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tlbuttongroup.h"

namespace {

TLButtonStyle linkTabStyle()
{
    const QColor idle(79, 86, 102);
    const QColor accent(43, 178, 242);
    const QColor idleText(164, 191, 208);
    return TLButtonStyle(TLStateColors(idle, accent, accent, accent, idle),
                         TLStateColors(idleText, Qt::white, Qt::white, Qt::white, idleText), TLFontStyle(12, true),
                         Qt::transparent, 11, 0);
}

TLButtonStyle tabStyle()
{
    TLButtonStyle style = buttonStyle(QStringLiteral("#marquee.button"));
    style.font.fontsize = int(style.font.fontsize * scaleFactor);
    style.frame.borderradius = int(style.frame.borderradius * scaleFactor);
    return style;
}

} // namespace

DataBtnWidget::DataBtnWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(47, 53, 67)))
    , m_group(new TLButtonGroup(this))
    , m_fileTab(new MarqueeButton(this))
    , m_deskTab(new TLButton(this, TLButtonStyle(), LngTexts::lng_title_deskhare_tip))
    , m_linkTab(new TLButton(this, linkTabStyle(), LngTexts::lng_title_deskhare_tip))
    , m_webTab(new TLButton(this, TLButtonStyle(), LngTexts::lng_shareweb_webshare))
    , m_mediaTab(new TLButton(this, TLButtonStyle(), LngTexts::lng_title_mediashare_tip))
{
    m_group->setExclusive(true);
    for (TLButton* tab : {static_cast<TLButton*>(m_fileTab), m_deskTab, m_webTab, m_mediaTab}) {
        m_group->addButton(tab);
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::NoFocus);
    }
    m_fileTab->toggle();
    const TLButtonStyle style = tabStyle();
    for (TLButton* tab : {m_deskTab, m_webTab, m_mediaTab})
        tab->setButtonStyle(style);
    connect(m_group, &TLButtonGroup::buttonToggled, this, &DataBtnWidget::buttonToggled);
    connect(m_group, &TLButtonGroup::buttonClicked, this, &DataBtnWidget::publish);
    m_group->addButton(m_linkTab);
    m_linkTab->setCheckable(true);
    m_linkTab->setFocusPolicy(Qt::NoFocus);
    m_linkTab->hide();
    m_deskTab->hide();
    m_webTab->hide();
    m_mediaTab->hide();
}

TLButton* DataBtnWidget::tab(int view) const
{
    switch (view) {
    case DataAreaRules::FileView: return m_fileTab;
    case DataAreaRules::DeskView: return m_deskTab;
    case DataAreaRules::WebView: return m_webTab;
    case DataAreaRules::MediaView: return m_mediaTab;
    case DataAreaRules::LinkView: return m_linkTab;
    default: return nullptr;
    }
}

int DataBtnWidget::currentView() const
{
    for (int view : {0, 1, 2, 3, 10}) {
        if (tab(view)->isChecked())
            return view;
    }
    return -1;
}

void DataBtnWidget::buttonToggled(TLButton* btn, bool check)
{
    if (!check)
        return;
    if (btn == m_fileTab)
        emit sig_showFileShare();
    else if (btn == m_deskTab)
        emit sig_showDeskShare();
    else if (btn == m_linkTab)
        emit sig_showUrlWidget();
    else if (btn == m_webTab)
        emit sig_showWebShare();
    else if (btn == m_mediaTab)
        emit sig_showMediaShare();
}

void DataBtnWidget::publish(TLButton* clicked)
{
    if (!clicked->isChecked())
        return;
    int view = -1;
    for (int code : {0, 1, 2, 3, 10}) {
        if (tab(code) == clicked)
            view = code;
    }
    CMeetingSession* session = getMeetingSession();
    SharedRef<CUser> self = getSelfUser();
    if (view < 0 || !session)
        return;
    if (!DataAreaRules::mayPublishView(bool(self), getControlStatus(self), isChairman(self),
                                       session->GetSyncVideoMode()))
        return;
    TLVariant body(view);
    session->PubRoomMsg(RoomMsg::DataCurSel, 0, self->GetUserId(), "", "", &body);
}

void DataBtnWidget::onSyncTabCurSel(int view)
{
    TLButton* target = tab(view);
    if (target && !target->isHidden())
        target->toggle();
}

void DataBtnWidget::showTab(TLButton* target, bool show, std::initializer_list<TLButton*> fallback)
{
    if (show) {
        target->show();
        target->toggle();
    } else {
        target->hide();
        for (TLButton* other : fallback) {
            if (!other->isHidden()) {
                other->toggle();
                break;
            }
        }
    }
    layoutTabs();
}

void DataBtnWidget::showDeskTab(bool show)
{
    showTab(m_deskTab, show, {m_fileTab, m_webTab, m_linkTab, m_mediaTab});
}

void DataBtnWidget::showMediaTab(bool show)
{
    showTab(m_mediaTab, show, {m_deskTab, m_fileTab, m_webTab, m_linkTab});
}

void DataBtnWidget::showWebTab(bool show)
{
    showTab(m_webTab, show, {m_fileTab, m_deskTab, m_linkTab, m_mediaTab});
}

void DataBtnWidget::showFileTab(bool show)
{
    showTab(m_fileTab, show, {m_deskTab, m_webTab, m_linkTab, m_mediaTab});
}

void DataBtnWidget::showLinkTab(const QString& caption)
{
    m_linkTab->show();
    m_linkTab->setText(caption);
    layoutTabs();
}

void DataBtnWidget::setFileTabText(const QString& text)
{
    m_fileTabText = text;
    m_fileTab->setText(text);
}

void DataBtnWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    layoutTabs();
}

void DataBtnWidget::layoutTabs()
{
    const int tabWidth = scaledPixels(100);
    const int tabHeight = scaledPixels(20);
    const int gap = scaledPixels(5);
    int x = 0;
    for (TLButton* tab : {static_cast<TLButton*>(m_fileTab), m_deskTab, m_mediaTab, m_webTab}) {
        if (tab->isHidden())
            continue;
        tab->setGeometry(x, 0, tabWidth, tabHeight);
        x += tab->width() + gap;
    }
    m_linkTab->setGeometry(x, 0, tabWidth, tabHeight);
    resize(m_linkTab->x() + m_linkTab->width() + gap, tabHeight);
}
