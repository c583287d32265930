#ifndef WIDGET_H
#define WIDGET_H

#include <QWidget>

// The main window. Owns the string table's lifetime: destroying the window
// releases it.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;
};

#endif // WIDGET_H
