#include "Widget.h"

#include "LanguageTable.h"

#include <QLabel>
#include <QVBoxLayout>

Widget::Widget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("camSitePlanner"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(1280, 720);
}

Widget::~Widget()
{
    LanguageTable::release();
}
