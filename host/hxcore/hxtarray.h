/*
 * Wraps a QVector and forwards each call to it, so copies share their data until one is changed,
 * and indexes must be valid as QVector requires.
 */
#pragma once

#include <QtCore/QVector>

// The SDK's array template: a thin value array, index = position.
template <typename T>
class HxTArray
{
public:
    using iterator = typename QVector<T>::iterator;
    using const_iterator = typename QVector<T>::const_iterator;

    void append(const T &value) { m_items.append(value); }
    void insert(int index, const T &value) { m_items.insert(index, value); }
    void removeAt(int index) { m_items.removeAt(index); }
    void removeAll() { m_items.clear(); }
    void clear() { m_items.clear(); }
    int count() const { return m_items.size(); }
    int size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // Finds the first equal element by operator== of T, or answers -1.
    int indexOf(const T &value) const { return m_items.indexOf(value); }
    bool contains(const T &value) const { return m_items.contains(value); }
    // Non-const access first detaches data shared with a copy, which duplicates the elements; at()
    // reads without that.
    T &operator[](int index) { return m_items[index]; }
    const T &operator[](int index) const { return m_items[index]; }
    const T &at(int index) const { return m_items.at(index); }
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    QVector<T> m_items;
};
