#pragma once

#include <QString>
#include <array>

// A small table from texts to values, looked up by the address of a text's characters: records
// read from one file share the text of a field where it repeats (an item, an empty note), so
// most look-ups need neither a hash of the characters nor a comparison. A text not found
// may still be known elsewhere; each text kept is held, so its characters cannot become
// another text's while it is here.
template <class T> class TextSlots
{
public:
    // The value kept for the text, or nullptr.
    const T* find(const QString& text) const
    {
        const Slot& slot = m_slots[slotOf(text)];
        return slot.used && slot.data == text.constData() && slot.size == text.size() ? &slot.value
                                                                                      : nullptr;
    }

    // Keeps the value for the text, in the place of the text that shared its slot.
    void keep(const QString& text, const T& value)
    {
        Slot& slot = m_slots[slotOf(text)];
        slot.text = text;
        slot.data = text.constData();
        slot.size = text.size();
        slot.value = value;
        slot.used = true;
    }

private:
    static constexpr size_t Count = 64;
    static size_t slotOf(const QString& text)
    {
        const quintptr address = quintptr(text.constData());
        return size_t((address >> 4) ^ (address >> 10)) & (Count - 1);
    }

    struct Slot
    {
        QString text;
        const QChar* data = nullptr;
        qsizetype size = 0;
        T value{};
        bool used = false;
    };
    std::array<Slot, Count> m_slots;
};
