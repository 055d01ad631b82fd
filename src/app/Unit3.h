#pragma once
// Unit3: TForm3, the About box: title, version and update date of the tool.

#include <QDialog>

class QLabel;
struct ProgramState;

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(const ProgramState& state, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    // A click anywhere on the box closes it.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FormShow();

    const ProgramState& m_state;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_updateCaption = nullptr;
    QLabel* m_updateDate = nullptr;
    QLabel* m_company = nullptr;
};
