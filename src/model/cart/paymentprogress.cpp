#include "paymentprogress.h"

void PaymentProgress::show(const Figures &figures)
{
    if (m_active && m_figures == figures)
        return;
    m_active = true;
    m_figures = figures;
    emit changed();
}

void PaymentProgress::end()
{
    if (!m_active)
        return;
    m_active = false;
    m_figures = {};
    emit changed();
}
