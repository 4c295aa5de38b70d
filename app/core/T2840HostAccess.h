#pragma once

class CHfcWindow;
class CT2840AudioEngine;
class CT2840HostState;
class CT2840MidiManager;

// The application's host state, or null.
CT2840HostState* GetT2840HostState();
// Every host notes itself here while it lives, so that GetT2840HostState finds the application's
// host among them. Kept apart from the host's own code, so that a program that makes no host (the
// command-line program) does not take in the windows and services a host brings.
void T2840RegisterHost(CT2840HostState* host, bool live);
// The host's services, or null without a host.
CT2840AudioEngine* GetAudioEngine();
CT2840MidiManager* GetT2840MidiManager();
// The window dialogs open over, or null.
CHfcWindow* T2840GetDialogParent();
