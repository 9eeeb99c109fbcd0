// Feeding a script to the program, one order at a time, poll by poll.
#include "front/headless/ejecucion.h"

namespace frente {
namespace {

// Whether the order before has been taken at this poll; a release of held
// buttons goes into acciones.
bool tomada(Ejecucion& e, bool teclado_vacio, std::vector<Accion>& acciones) {
    switch (e.pendiente) {
        case Ejecucion::Pendiente::nada:
            return true;
        case Ejecucion::Pendiente::tecla:
            if (!teclado_vacio) return false;
            break;
        case Ejecucion::Pendiente::botones:
            // The poll that applied the order is not counted here. With restantes 3, the next two
            // polls leave 2 and 1, and the third reaches 0 and goes on.
            if (--e.restantes > 0) return false;
            // Pushed before the next order is read, so the release precedes whatever follows at
            // the same poll.
            acciones.push_back({.tipo = Accion::Tipo::raton, .x = e.x, .y = e.y, .botones = 0});
            break;
        case Ejecucion::Pendiente::espera:
            if (--e.restantes > 0) return false;
            break;
    }
    e.pendiente = Ejecucion::Pendiente::nada;
    return true;
}

}  // namespace

std::vector<Accion> EJECUCIONsondeo(Ejecucion& e, bool teclado_vacio) {
    std::vector<Accion> acciones;
    if (!tomada(e, teclado_vacio, acciones)) return acciones;
    while (e.siguiente < e.ordenes.size()) {
        // Advanced before the order is acted on, so a return below does not repeat it at the next
        // poll.
        const Orden& o = e.ordenes[e.siguiente++];
        switch (o.tipo) {
            case TipoOrden::foto:
                acciones.push_back({.tipo = Accion::Tipo::foto, .nombre = o.nombre});
                // Continues the while loop, not the switch.
                continue;
            case TipoOrden::tecla:
                acciones.push_back({.tipo = Accion::Tipo::tecla, .tecla = o.tecla});
                e.pendiente = Ejecucion::Pendiente::tecla;
                return acciones;
            case TipoOrden::botones:
                acciones.push_back({.tipo = Accion::Tipo::raton, .x = o.x, .y = o.y, .botones = o.botones});
                e.pendiente = Ejecucion::Pendiente::botones;
                e.restantes = o.sondeos;
                e.x = o.x;
                e.y = o.y;
                return acciones;
            case TipoOrden::espera:
                // Without this test a wait of 0 would still cost one poll, since tomada is
                // consulted only at the next one.
                if (o.sondeos == 0) continue;
                e.pendiente = Ejecucion::Pendiente::espera;
                e.restantes = o.sondeos;
                return acciones;
        }
    }
    // Reached only after tomada has released any held buttons. Nothing changes here, so a further
    // poll would report fin again.
    acciones.push_back({.tipo = Accion::Tipo::fin});
    return acciones;
}

}  // namespace frente
