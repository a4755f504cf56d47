#pragma once

#include "gui/widgets/placeholderpage.h"

struct AppServices;
class Navigator;

class CalendarPage : public PlaceholderPage
{
    Q_OBJECT

public:
    CalendarPage(AppServices &services, Navigator &navigator, QWidget *parent = nullptr);
};
