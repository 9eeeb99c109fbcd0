// Feeding a script to the program, one order at a time, poll by poll.
//
// An order is applied when the program has taken the one before: a key once
// the keyboard buffer is empty again; buttons held for their polls are
// released at the poll after the last, where the next order may follow; a
// wait lets its polls pass. Shots take no poll: the orders after one follow
// at the same poll. When every order has been taken the run is over.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "front/headless/guion.h"

namespace frente {

// What the front end does at one poll, in order.
struct Accion {
    enum class Tipo { tecla, raton, foto, fin } tipo;
    uint16_t tecla = 0;  // tecla: BIOS word for the keyboard buffer
    int x = 0;           // raton: position and button bits
    int y = 0;
    int botones = 0;
    std::string nombre{};  // foto
};

struct Ejecucion {
    std::span<const Orden> ordenes;
    size_t siguiente = 0;  // the next order to apply
    enum class Pendiente { nada, tecla, botones, espera } pendiente = Pendiente::nada;
    long restantes = 0;  // polls still to pass of a hold or a wait
    int x = 0;           // where the held buttons are
    int y = 0;
};

// One poll: what to do now, given whether the keyboard buffer is empty.
std::vector<Accion> EJECUCIONsondeo(Ejecucion& e, bool teclado_vacio);

}  // namespace frente
