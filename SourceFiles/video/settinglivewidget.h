#pragma once

#include <QString>

#include "tlui/tlwidget.h"

class QButtonGroup;
class QComboBox;
class QRadioButton;
class TLButton;
class TLLabel;

// The live streaming page of the settings dialog: the picture quality of the
// live push stream, one of three presets or a custom resolution, frame rate
// and bit rate. It only stores the choice in settings.ini group "Live",
// where the push streaming reads it; every show reloads what is stored.
class settinglivewidget : public TLWidget
{
    Q_OBJECT

public:
    explicit settinglivewidget(QWidget* parent);

    void loadLiveSettings();

    int level() const { return m_level; }
    QString resolution() const { return m_resolution; }
    QString fps() const { return m_fps; }
    QString bitrate() const { return m_bitrate; }
    QButtonGroup* levelGroup() const { return m_group; }
    QComboBox* resolutionList() const { return m_resolutionList; }
    QComboBox* fpsList() const { return m_fpsList; }
    QComboBox* bitrateList() const { return m_bitrateList; }
    TLButton* applyButton() const { return m_apply; }
    TLButton* cancelButton() const { return m_cancel; }

signals:
    void sig_click(bool);

public slots:
    void onBtnClickSure(bool checked = false);
    void onBtnClickCannel(bool checked = false);
    void closeClicked(bool checked = false);
    void resolutionChanged(int index);
    void fpsChanged(int index);
    void bitrateChanged(int index);
    void groupBtnClicked(int id);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* makeList(const QStringList& items);
    QRadioButton* makeRadio(const QString& text, int id);
    void enableLists(bool enabled);
    void takePreset(int level);
    void selectCurrentTexts();

    int m_level = 1;
    QString m_resolution;
    QString m_fps;
    QString m_bitrate;
    QButtonGroup* m_group;
    TLLabel* m_qualityLabel;
    QRadioButton* m_radios[4];
    TLLabel* m_resolutionLabel;
    QComboBox* m_resolutionList;
    TLLabel* m_fpsLabel;
    QComboBox* m_fpsList;
    TLLabel* m_bitrateLabel;
    QComboBox* m_bitrateList;
    TLButton* m_apply;
    TLButton* m_cancel;
};
