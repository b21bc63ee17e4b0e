package org.example.game;

/** An activity that declares only one of the library's native callbacks. */
public final class PartialActivity {
    private PartialActivity() {}

    public static native void jniItemBought(int product);
}
