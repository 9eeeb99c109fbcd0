// The mouse driver: reset, the cursor counter, press information.
#include "pc/raton.h"

#include <gtest/gtest.h>

namespace {

// Drives the emulated mouse with raton_mover, which takes a position and a mask of held buttons,
// and reads the outcome through the driver's query calls. The driver's state outlives a test, so
// SetUp installs it, releases the buttons and then resets it; the release keeps a button held by
// an earlier test from hiding the next press. pulsar gathers the results of one press query. Each
// query uses up the press count, so the order of queries matters.
class Raton : public ::testing::Test {
protected:
    void SetUp() override {
        pc::raton_instalar(true);
        pc::raton_mover(0, 0, 0);
        int botones = 0;
        ASSERT_EQ(pc::raton_reset(&botones), 0xFFFF);
        ASSERT_EQ(botones, 2);
    }
};

struct Pulsacion {
    int estado, x, y, veces;
};

// The -1 values show which outputs the driver left unwritten. boton is an index, 0, 1 or 2, while
// raton_mover takes the bits 1, 2 and 4.
Pulsacion pulsar(int boton) {
    Pulsacion p{-1, -1, -1, -1};
    p.estado = pc::raton_pulsar(boton, &p.x, &p.y, &p.veces);
    return p;
}

TEST_F(Raton, ResetHidesTheCursorAndShowCountsUpToZero) {
    EXPECT_FALSE(pc::raton_cursor_visible());
    pc::raton_mostrar();
    EXPECT_TRUE(pc::raton_cursor_visible());
    pc::raton_mostrar();  // never above 0
    pc::raton_mostrar();
    // The extra shows were not stored, so one hide is enough: 0 to -1. The next makes -2, so the
    // first show reaches only -1 and the second brings the cursor back.
    pc::raton_ocultar();
    EXPECT_FALSE(pc::raton_cursor_visible());
    pc::raton_ocultar();
    pc::raton_mostrar();
    EXPECT_FALSE(pc::raton_cursor_visible());
    pc::raton_mostrar();
    EXPECT_TRUE(pc::raton_cursor_visible());
    int botones = 0;
    pc::raton_reset(&botones);
    EXPECT_FALSE(pc::raton_cursor_visible());
}

TEST_F(Raton, EachButtonKeepsItsLastPressPosition) {
    pc::raton_mover(10, 20, 1);  // left down
    pc::raton_mover(30, 40, 1);  // dragged, still held: no new press
    pc::raton_mover(50, 60, 0);
    pc::raton_mover(70, 80, 2);  // right down
    const Pulsacion izquierdo = pulsar(0);
    EXPECT_EQ(izquierdo.estado, 2);  // the current state of all buttons
    EXPECT_EQ(izquierdo.x, 10);
    EXPECT_EQ(izquierdo.y, 20);
    EXPECT_EQ(izquierdo.veces, 1);
    const Pulsacion derecho = pulsar(1);
    EXPECT_EQ(derecho.x, 70);
    EXPECT_EQ(derecho.y, 80);
    EXPECT_EQ(derecho.veces, 1);
    int x = 0, y = 0;
    pc::raton_posicion(&x, &y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
}

TEST_F(Raton, PressCountsResetAtEveryQuery) {
    // Three presses at x = 5, 6 and 7. Each needs the release after it, since a held button does
    // not count again.
    for (int i = 0; i < 3; ++i) {
        pc::raton_mover(5 + i, 6, 1);
        pc::raton_mover(5 + i, 6, 0);
    }
    Pulsacion p = pulsar(0);
    EXPECT_EQ(p.estado, 0);
    EXPECT_EQ(p.veces, 3);
    EXPECT_EQ(p.x, 7);
    p = pulsar(0);
    EXPECT_EQ(p.veces, 0);
    EXPECT_EQ(p.x, 7);  // the position stays
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(pulsar(1).veces, 0);
    // The count is optional.
    int x = 0, y = 0;
    EXPECT_EQ(pc::raton_pulsar(0, &x, &y, nullptr), 0);
}

TEST_F(Raton, BothButtonsTogether) {
    // One move with mask 3 is a press of both buttons, each with its own count.
    pc::raton_mover(100, 200, 3);
    const Pulsacion i = pulsar(0), d = pulsar(1);
    EXPECT_EQ(i.estado, 3);
    EXPECT_EQ(i.veces, 1);
    EXPECT_EQ(d.veces, 1);
    EXPECT_EQ(d.x, 100);
    pc::raton_mover(100, 200, 7);  // middle added; left and right held
    EXPECT_EQ(pulsar(0).veces, 0);
    EXPECT_EQ(pulsar(2).veces, 1);
    EXPECT_EQ(pulsar(1).estado, 7);
}

TEST_F(Raton, PositionIsClampedToTheScreen) {
    // Both axes are limited, to 0..639 and 0..479, and the position stored with a press is limited
    // the same way.
    pc::raton_mover(-5, 1000, 0);
    int x = 1, y = 1;
    pc::raton_posicion(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 479);
    pc::raton_mover(700, -3, 1);
    const Pulsacion p = pulsar(0);
    EXPECT_EQ(p.x, 639);
    EXPECT_EQ(p.y, 0);
}

TEST_F(Raton, ResetForgetsPresses) {
    pc::raton_mover(10, 10, 1);
    pc::raton_mover(10, 10, 0);
    int botones = 0;
    pc::raton_reset(&botones);
    const Pulsacion p = pulsar(0);
    EXPECT_EQ(p.veces, 0);
    // The press was at 10, 10, so the zeros show that the reset cleared its position as well as
    // its count.
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST_F(Raton, UnknownButtonGivesOnlyTheState) {
    pc::raton_mover(10, 10, 1);
    // For an index without a button the count is set to 0 but the coordinates are left alone.
    const Pulsacion p = pulsar(5);
    EXPECT_EQ(p.estado, 1);
    EXPECT_EQ(p.veces, 0);
    EXPECT_EQ(p.x, -1);  // not written
}

TEST_F(Raton, WithoutADriver) {
    pc::raton_instalar(false);
    int botones = 9;
    EXPECT_EQ(pc::raton_reset(&botones), 0);
    EXPECT_EQ(botones, 0);
    pc::raton_mostrar();
    EXPECT_FALSE(pc::raton_cursor_visible());
    pc::raton_mover(10, 10, 1);
    const Pulsacion p = pulsar(0);
    // The move made without a driver left neither a held button nor a press.
    EXPECT_EQ(p.estado, 0);
    EXPECT_EQ(p.veces, 0);
    // The setting is global, so the driver is put back for whatever runs next.
    pc::raton_instalar(true);
}

}  // namespace
