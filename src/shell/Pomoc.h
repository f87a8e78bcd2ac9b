#pragma once
// TPomoc: the short user guide, in Polish, shown in the program (F1).
#include "common/Form.h"

class QPushButton;
class QTextBrowser;

class TPomoc : public TForm {
    Q_OBJECT
public:
    explicit TPomoc(Services& services, QWidget* parent = nullptr);

    QTextBrowser* Browser;
    QPushButton* Button1;  // "Zamknij"

    // Shows the guide at the section a window's object name anchors (the top
    // when it has none).
    void ShowTopic(const QString& topic);
    QString Topic() const { return topic_; }
    // Whether the guide has a section for the window.
    bool HasTopic(const QString& topic) const;

protected:
    void FormShow() override;

private:
    QString topic_;
    QString page_;
};
