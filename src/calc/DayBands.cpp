#include "calc/DayBands.h"

namespace DayBands {

int of(int sets)
{
    if (sets < 1)
        return 0;
    if (sets > 10)
        return 6;
    return (sets + 1) / 2;
}

} // namespace DayBands
