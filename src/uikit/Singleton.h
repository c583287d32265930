// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SINGLETON_H
#define SINGLETON_H

// Base for the process-wide services of the kit (palette, font source).
//
//     class MyService : public Singleton<MyService>
//     {
//         friend class Singleton<MyService>;
//         MyService();   // private: only the singleton builds it
//     public:
//         static int Value() { return Instance().m_value; }
//     };
//
// The instance is a function-local static: it is built on the first call of
// Instance(), which the language makes safe against racing threads, and is
// destroyed at program exit. Instance() is protected so that each service
// decides through its own static accessors what it exposes.
template <typename T>
class Singleton
{
public:
    Singleton(const Singleton &) = delete;
    Singleton &operator=(const Singleton &) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;

    static T &Instance()
    {
        static T instance;
        return instance;
    }
};

#endif // SINGLETON_H
