/*
 * Sends the typed text to the web service with a direction and shows the answer, which comes back
 * later as a signal. The two radio buttons hold the direction, and their click slots keep exactly
 * one of them checked. The start button and the send key in the input box both end in
 * OnStartTranslateClick(). An answer is matched to the request by its source text, so the trimmed
 * content of the input box is the state that both ends share. resizeEvent() and paintEvent()
 * measure from the bottom edge with the same offsets and have to change together.
 */
#include "TranslateWidget.h"

#include "gui/UiUtilities.h"
#include "collab/ChatWidget.h"
#include "gui/LngTexts.h"
#include "meeting/MeetingWebApi.h"
#include "network/WebApiClient.h"
#include "tlui/stylelookup.h"
#include "tlui/tlradiobutton.h"

#include <QPainter>
#include <QTextEdit>

#include <algorithm>

namespace {

const QString kDirection = QStringLiteral(" >> ");

} // namespace

TranslateWidget::TranslateWidget(QWidget* parent)
    : AnomalyWidget(parent),
      m_input(new QTextEdit(this)),
      m_result(new QTextEdit(this)),
      m_zhToEn(new TLRadioButton(this, LngTexts::lng_chat_lang_zh + kDirection + LngTexts::lng_chat_lang_en)),
      m_enToZh(new TLRadioButton(this, LngTexts::lng_chat_lang_en + kDirection + LngTexts::lng_chat_lang_zh)),
      m_start(new TLButton(this, buttonStyle(QStringLiteral("#general.blod.button")), LngTexts::lng_chat_translate))
{
    m_input->setPlaceholderText(LngTexts::lng_chat_trans_hint);
    m_input->setAcceptRichText(false);
    m_input->setFocusPolicy(Qt::StrongFocus);
    // The filter sees a key before the text box does, which lets eventFilter() take the send key
    // away from it.
    m_input->installEventFilter(this);
    m_result->setReadOnly(true);
    m_result->setAcceptRichText(false);
    for (QTextEdit* box : {m_input, m_result})
        box->setStyleSheet(ChatWidget::inputStyleSheet());
    for (TLRadioButton* radio : {m_zhToEn, m_enToZh}) {
        radio->setCheckable(true);
        Utilities::ScaleButton(radio);
    }
    m_zhToEn->setChecked(true);
    setMinimumSize(200, 150);
    connect(m_start, &TLButton::clicked, this, &TranslateWidget::OnStartTranslateClick);
    connect(m_zhToEn, &TLButton::clicked, this, &TranslateWidget::OnZh2EnClick);
    connect(m_enToZh, &TLButton::clicked, this, &TranslateWidget::OnEn2ZhClick);
    // The service object is shared, so answers to requests made elsewhere arrive here as well;
    // OnTranslateResult() sorts them out.
    connect(MeetingWebApi::instance(), &WebApiClient::translateResult, this, &TranslateWidget::OnTranslateResult);
}

void TranslateWidget::OnStartTranslateClick()
{
    // OnTranslateResult() trims in the same way before it compares; trimming in one place only
    // would make it drop answers to texts with outer blanks.
    const QString text = m_input->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    const QString zh = QStringLiteral("zh");
    const QString en = QStringLiteral("en");
    if (m_zhToEn->isChecked())
        emit MeetingWebApi::instance()->translate(text, zh, en);
    if (m_enToZh->isChecked())
        emit MeetingWebApi::instance()->translate(text, en, zh);
}

void TranslateWidget::OnZh2EnClick()
{
    // Both states are written outright instead of toggled, so a second click on the chosen
    // direction leaves it chosen.
    m_zhToEn->setChecked(true);
    m_enToZh->setChecked(false);
}

void TranslateWidget::OnEn2ZhClick()
{
    m_enToZh->setChecked(true);
    m_zhToEn->setChecked(false);
}

void TranslateWidget::OnTranslateResult(QString source, QString translation, QString from, QString)
{
    // An answer is dropped when the input has been edited since the request, or when its source
    // language is "auto", which this widget never sends.
    if (source != m_input->toPlainText().trimmed() || from == QLatin1String("auto"))
        return;
    m_result->clear();
    m_result->setPlainText(translation);
}

bool TranslateWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && ChatWidget::isSendKeyPress(event)) {
        OnStartTranslateClick();
        // Reporting the key as handled keeps the text box from inserting it into the text.
        return true;
    }
    return AnomalyWidget::eventFilter(watched, event);
}

void TranslateWidget::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The 20 pixels are two margins of 5 and a gap of 10. At a width of 220 each half is 100: the
    // first button covers 5 to 105 and the second starts at 115.
    const int half = (w - 20) / 2;
    const int startWidth = std::max(40, m_start->widthForWholeText());
    m_result->setGeometry(1, 1, w - 2, h - 87);
    m_zhToEn->setGeometry(5, h - 86, half, 30);
    m_enToZh->setGeometry(w - 5 - half, h - 86, half, 30);
    m_input->setGeometry(1, h - 56, w - 2 - startWidth, 50);
    m_start->setGeometry(w - 1 - startWidth, h - 56, startWidth, 50);
}

QSize TranslateWidget::fittingSize() const
{
    // This reverses the split in resizeEvent(): a caption needing 120 gives a width of 260, whose
    // half is 120 again.
    const int radio = std::max(m_zhToEn->widthForWholeText(), m_enToZh->widthForWholeText());
    return QSize(std::max(220, 2 * radio + 20), 200);
}

void TranslateWidget::paintEvent(QPaintEvent* event)
{
    AnomalyWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(224, 232, 240), 1));
    painter.drawLine(0, height() - 86, width(), height() - 86);
    painter.drawLine(0, height() - 57, width(), height() - 57);
}
