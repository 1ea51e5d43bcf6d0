#pragma once

#include "gui/AnomalyWidget.h"

class QTextEdit;
class TLButton;
class TLRadioButton;

// The chat's translation pop-up: a text typed here goes to the machine
// translation service, Chinese to English or English to Chinese, and the
// answer shows in the read-only box above.
class TranslateWidget : public AnomalyWidget
{
    Q_OBJECT

public:
    explicit TranslateWidget(QWidget* parent);

    QTextEdit* inputBox() const { return m_input; }
    QTextEdit* resultBox() const { return m_result; }
    TLRadioButton* zhToEnButton() const { return m_zhToEn; }
    TLRadioButton* enToZhButton() const { return m_enToZh; }
    TLButton* startButton() const { return m_start; }
    // 220 x 200, wider where the direction captions need it.
    QSize fittingSize() const;

public slots:
    void OnStartTranslateClick();
    void OnZh2EnClick();
    void OnEn2ZhClick();
    void OnTranslateResult(QString source, QString translation, QString from, QString to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTextEdit* m_input;
    QTextEdit* m_result;
    TLRadioButton* m_zhToEn;
    TLRadioButton* m_enToZh;
    TLButton* m_start;
};
