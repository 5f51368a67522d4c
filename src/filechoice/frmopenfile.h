#pragma once

#include <QDialog>

class ClickLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The small dialog in which the player picks which of the eleven files to
// replace: the two sounds on top, below them the nine high-score files in a
// grid of one column per course and one row per level. It is told what to
// open on through fileChoicePreset and answers through fileChoice; it is
// made anew for every showing, so nothing of it outlives one choice.
class frmOpenFile : public QDialog
{
    Q_OBJECT

public:
    // Builds the dialog with every control at its place and runs Form_Load;
    // the caller shows it modally.
    explicit frmOpenFile(QWidget *parent = nullptr);
    ~frmOpenFile() override;

    void Form_Load();

    void DisableAlphabetColumn();
    void DisableKatakanaColumn();
    void DisableTenKeyColumn();
    void DisableSoundChoices();
    // Unselects all eleven options without running any of their handlers.
    void ClearAllChoices();
    void EnterSoundMode();

    void lblA_Click();
    void lblK_Click();
    void lblT_Click();

    // Each runs when its option becomes selected, by the player or by the program.
    void optSound1_Click();
    void optSound2_Click();
    void optA1_Click();
    void optA2_Click();
    void optA3_Click();
    void optK1_Click();
    void optK2_Click();
    void optK3_Click();
    void optT1_Click();
    void optT2_Click();
    void optT3_Click();

    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox *fraSoundFile, *fraHSDataFile;
    ClickLabel *lblA, *lblK, *lblT;
    QRadioButton *optSound1, *optSound2;
    QRadioButton *optA1, *optA2, *optA3;
    QRadioButton *optK1, *optK2, *optK3;
    QRadioButton *optT1, *optT2, *optT3;
    QPushButton *cmdOK, *cmdCancel;

    struct OptionDesign;
    struct ColumnDesign;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void centreOnScreen();

    void setColumnEnabled(const ColumnDesign &column, bool enabled);
    void columnLabelClicked(const ColumnDesign &column);
    void optionClicked(const OptionDesign &option);

    bool m_centredAfterShow = false;
};
