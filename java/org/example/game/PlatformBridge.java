package org.example.game;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** The test app's bridge: records what the library sends and answers value queries. */
public final class PlatformBridge {
    /** A message or value query with this code throws, as a failing app method would. */
    public static final int THROWING_CODE = 99;
    /** An event of this name throws. */
    public static final String THROWING_EVENT = "throw";

    private static final List<String> record = new ArrayList<>();
    private static WeakReference<String> lastName = new WeakReference<>(null);
    private static WeakReference<String> lastValue = new WeakReference<>(null);

    private PlatformBridge() {}

    public static synchronized void sendMessage(int code) {
        if (code == THROWING_CODE) {
            throw new IllegalStateException("message " + code);
        }
        record.add("message " + code);
    }

    /** Answers code * 100 + 7, so that each query's answer shows which code arrived. */
    public static synchronized int getValue(int code) {
        if (code == THROWING_CODE) {
            throw new IllegalStateException("value " + code);
        }
        record.add("value " + code);
        return code * 100 + 7;
    }

    public static synchronized void onEventNew(String name, String value) {
        lastName = new WeakReference<>(name);
        lastValue = new WeakReference<>(value);
        if (THROWING_EVENT.equals(name)) {
            throw new IllegalStateException("event " + name);
        }
        record.add("event " + name + "=" + value);
    }

    /** Everything received since the last call, in order. */
    public static synchronized String[] takeRecord() {
        String[] taken = record.toArray(new String[0]);
        record.clear();
        return taken;
    }

    /** True when the strings of the last event are reachable from nowhere, native code included. */
    public static synchronized boolean lastEventReleased() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            System.gc();
            if (lastName.get() == null && lastValue.get() == null) {
                return true;
            }
        }
        return false;
    }
}
