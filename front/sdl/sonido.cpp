// The bell as a short tone through SDL audio.
#include "front/sdl/sonido.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace frente {
namespace {

// Builds one square wave when the device opens and queues that same buffer for every bell. A
// nonzero dispositivo marks the audio as open. Before opening, after a failed opening or after
// closing, the bell does nothing.
constexpr int MUESTRAS_POR_SEGUNDO = 22050;
constexpr int FRECUENCIA = 880;  // Hz, a square wave like the PC speaker's
constexpr int DURACION_MS = 150;
constexpr int16_t VOLUMEN = 4000;

SDL_AudioDeviceID dispositivo = 0;
std::vector<int16_t> tono;

}  // namespace

bool sonido_abrir() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec pedido{};
    pedido.freq = MUESTRAS_POR_SEGUNDO;
    pedido.format = AUDIO_S16SYS;
    pedido.channels = 1;
    pedido.samples = 512;
    // With no callback, samples are pushed through SDL_QueueAudio; allowing no changes makes SDL
    // convert them to what the hardware takes.
    dispositivo = SDL_OpenAudioDevice(nullptr, 0, &pedido, nullptr, 0);
    if (dispositivo == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int n = MUESTRAS_POR_SEGUNDO * DURACION_MS / 1000;
    // 22050 / 880 gives 25, halved to 12 samples per half wave; the whole tone is 3307 samples.
    int medio_periodo = MUESTRAS_POR_SEGUNDO / FRECUENCIA / 2;
    tono.resize(n);
    for (int i = 0; i < n; ++i) tono[i] = (i / medio_periodo) % 2 ? VOLUMEN : -VOLUMEN;
    // SDL opens a device paused, so without this the queued tone would never sound.
    SDL_PauseAudioDevice(dispositivo, 0);
    return true;
}

void sonido_cerrar() {
    if (dispositivo == 0) return;
    SDL_CloseAudioDevice(dispositivo);
    dispositivo = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sonido_campana() {
    if (dispositivo == 0 || SDL_GetQueuedAudioSize(dispositivo) > 0) return;
    SDL_QueueAudio(dispositivo, tono.data(), static_cast<Uint32>(tono.size() * sizeof(int16_t)));
}

}  // namespace frente
