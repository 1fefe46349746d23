#pragma once

#include "calc/SharedText.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <utility>

// A value worked out once per text while a long list of records is gone through. The records
// of a read share one string for every repeated text, so a text met again is found by its
// string's address, without hashing or comparing its characters. Each slot keeps a reference to
// its string: an address the memo knows can be neither freed nor written to while it is there,
// so the same address and length always mean the same characters. A text of another string
// (an equal text read apart, or one that found its slots taken) is just not found, and the
// caller works its value out again.
template <class V> class TextMemo
{
public:
    // The value kept for this very string, or nullptr.
    const V* find(const QString& text) const
    {
        const QChar* data = text.constData();
        size_t i = start(data);
        for (int probe = 0; probe < Probes; ++probe, i = (i + 1) % Slots) {
            const Slot& slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (sharesText(slot.text, text))
                return &slot.value;
        }
        return nullptr;
    }

    // Keeps the value for the text's string. A string without data of its own (a literal,
    // raw data) is not kept: nothing holds its characters in place.
    void put(const QString& text, V value)
    {
        if (!text.data_ptr().isMutable())
            return;
        size_t i = start(text.constData());
        size_t target = i;
        for (int probe = 0; probe < Probes; ++probe, i = (i + 1) % Slots) {
            if (!m_slots[i].used) {
                target = i;
                break;
            }
        }
        Slot& slot = m_slots[target];
        slot.text = text;
        slot.value = std::move(value);
        slot.used = true;
    }

private:
    static constexpr size_t Slots = 64;
    static constexpr int Probes = 4;

    struct Slot
    {
        QString text;
        V value{};
        bool used = false;
    };

    static size_t start(const QChar* data)
    {
        const quintptr a = reinterpret_cast<quintptr>(data);
        return size_t((a >> 4) ^ (a >> 11)) % Slots;
    }

    std::array<Slot, Slots> m_slots{};
};
