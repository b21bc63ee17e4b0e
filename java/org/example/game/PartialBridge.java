package org.example.game;

import java.util.ArrayList;
import java.util.List;

/** A bridge that lacks two of the methods the library looks for: getValue has another signature
 *  and onEventNew is not static. */
public final class PartialBridge {
    private static final List<String> record = new ArrayList<>();

    private PartialBridge() {}

    public static synchronized void sendMessage(int code) {
        record.add("message " + code);
    }

    public static synchronized long getValue(long code) {
        record.add("value " + code);
        return code;
    }

    public synchronized void onEventNew(String name, String value) {
        record.add("event " + name + "=" + value);
    }

    public static synchronized String[] takeRecord() {
        String[] taken = record.toArray(new String[0]);
        record.clear();
        return taken;
    }
}
